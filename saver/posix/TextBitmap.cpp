/*
 * Lays a premultiplied text bitmap over a screen buffer in software. BlendOver places the bitmap
 * with InkArea, cuts that rectangle to the clip and the buffer, and mixes what is left pixel by
 * pixel through Over, which takes its rounding from MultiplyBytes.
 */
#include "saver/posix/TextBitmap.h"

namespace dalvane::posix {
namespace {

// x * a / 255, rounded to the nearest, exactly: the rounding XRender's
// compositing uses, so both screens show the same pixels.
constexpr std::uint32_t MultiplyBytes(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// Premultiplied source over an opaque pixel, channel by channel.
constexpr std::uint32_t Over(std::uint32_t source, std::uint32_t under) {
  // The share of the lower pixel that shows through: for 0x80808000 over 0xFF0000FF it is 127, so
  // blue 255 becomes 127 (0x7F).
  const std::uint32_t keep = 255 - (source >> 24);
  std::uint32_t result = under & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channel = ((source >> shift) & 0xFF) + MultiplyBytes((under >> shift) & 0xFF, keep);
    // A source channel larger than its alpha could pass 255 and carry into the next channel.
    result |= (channel > 255 ? 255 : channel) << shift;
  }
  return result;
}
static_assert(Over(0xFFFFFF00u, 0xFF000000u) == 0xFFFFFF00u);
static_assert(Over(0x00000000u, 0x00123456u) == 0x00123456u);
static_assert(Over(0x80808000u, 0xFF0000FFu) == 0xFF80807Fu);

}  // namespace

fx::Rect InkArea(const TextBitmap& text, fx::Point lineTopLeft) {
  const int left = lineTopLeft.x + text.offset.x;
  const int top = lineTopLeft.y + text.offset.y;
  return {left, top, left + text.width, top + text.height};
}

void BlendOver(const TextBitmap& text, fx::Point lineTopLeft, const XrgbPixels& target, const fx::Rect& clip) {
  const fx::Rect ink = InkArea(text, lineTopLeft);
  // Both cuts keep At and row[x] inside their pixels; a bitmap without width leaves the area
  // empty.
  const fx::Rect area = fx::Intersection(fx::Intersection(ink, clip), {0, 0, target.width, target.height});
  if (area.Empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = target.data + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t source = text.At(x - ink.left, y - ink.top);
      if (source != 0) row[x] = Over(source, row[x]);
    }
  }
}

}  // namespace dalvane::posix
