// Laying a text bitmap over a screen buffer: premultiplied pixels blended
// with the rounding XRender uses, and nothing written outside the clip, the
// buffer's rows or its width.
#include "saver/posix/TextBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace dalvane::posix {
namespace {

constexpr std::uint32_t kUnder = 0xFF204060u;
constexpr std::uint32_t kGuard = 0x5A5A5A5Au;  // the stride's padding and the rows around the buffer

// 4 x 3, ink that starts one pixel left of the pen and one row above the
// line; one fully opaque column, one half, one faint, one clear.
TextBitmap SmallText() {
  TextBitmap text;
  text.offset = {-1, -1};
  text.width = 4;
  text.height = 3;
  for (int y = 0; y < 3; ++y) {
    text.pixels.insert(text.pixels.end(), {0xFFFFFF00u, 0x80808000u, 0x10101000u, 0x00000000u});
  }
  return text;
}

// A 10 x 8 buffer, 12 words a row, with a guard row above and below.
struct Buffer {
  static constexpr int kWidth = 10, kHeight = 8, kStride = 12;
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>((kHeight + 2) * kStride, kGuard);
  Buffer() {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) Pixel(x, y) = kUnder;
    }
  }
  std::uint32_t& Pixel(int x, int y) { return words[static_cast<std::size_t>(y + 1) * kStride + x]; }
  XrgbPixels Target() { return {&Pixel(0, 0), kWidth, kHeight, kStride}; }
};

TEST(BlendOver, MixesEachChannelWithTheRoundingXRenderUses) {
  Buffer buffer;
  BlendOver(SmallText(), {1, 1}, buffer.Target(), {0, 0, Buffer::kWidth, Buffer::kHeight});
  // Opaque ink replaces the pixel; the top byte is the buffer's own.
  EXPECT_EQ(buffer.Pixel(0, 0), 0xFFFFFF00u);
  // 0x80 alpha keeps 127/255 of what was there: 0x20 -> 16, 0x40 -> 32, 0x60 -> 48.
  EXPECT_EQ(buffer.Pixel(1, 0), 0xFF90A030u);
  // 0x10 keeps 239/255: 0x20 -> 30, 0x40 -> 60, 0x60 -> 90, each rounded to the nearest.
  EXPECT_EQ(buffer.Pixel(2, 0), 0xFF2E4C5Au);
  EXPECT_EQ(buffer.Pixel(3, 0), kUnder);  // clear ink changes nothing
}

// Where the text lands and what the clip allows: every pixel in both is
// blended, every other pixel, guard words included, keeps its value.
TEST(BlendOver, WritesOnlyInsideTheClipAndTheBuffer) {
  struct Case {
    const char* name;
    fx::Point lineTopLeft;
    fx::Rect clip;
  };
  const Case cases[] = {
      {"inside everything", {4, 3}, {0, 0, 10, 8}},
      {"clip cuts the middle", {4, 3}, {4, 3, 6, 4}},
      {"off the buffer's top left", {0, 0}, {0, 0, 10, 8}},
      {"off its bottom right", {8, 7}, {0, 0, 10, 8}},
      {"clip reaching past the buffer", {8, 7}, {-5, -5, 20, 20}},
      {"clip that misses the text", {4, 3}, {0, 0, 2, 2}},
      {"empty clip", {4, 3}, {5, 5, 5, 9}},
      {"far outside", {-100, 40}, {-200, -200, 200, 200}},
  };
  const TextBitmap text = SmallText();
  for (const Case& c : cases) {
    Buffer blended, reference;
    BlendOver(text, c.lineTopLeft, blended.Target(), c.clip);
    // Unclipped over the whole buffer, for the pixels that may change.
    BlendOver(text, c.lineTopLeft, reference.Target(), {0, 0, Buffer::kWidth, Buffer::kHeight});
    const fx::Rect allowed = fx::Intersection(c.clip, {0, 0, Buffer::kWidth, Buffer::kHeight});
    for (int y = -1; y <= Buffer::kHeight; ++y) {
      for (int x = 0; x < Buffer::kStride; ++x) {
        const bool inBuffer = y >= 0 && y < Buffer::kHeight && x < Buffer::kWidth;
        const bool inClip = inBuffer && x >= allowed.left && x < allowed.right && y >= allowed.top && y < allowed.bottom;
        const std::uint32_t expected = inClip ? reference.Pixel(x, y) : inBuffer ? kUnder : kGuard;
        EXPECT_EQ(blended.Pixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(BlendOver, AnEmptyBitmapDrawsNothing) {
  Buffer buffer;
  BlendOver(TextBitmap{}, {3, 3}, buffer.Target(), {0, 0, Buffer::kWidth, Buffer::kHeight});
  for (int y = 0; y < Buffer::kHeight; ++y) {
    for (int x = 0; x < Buffer::kWidth; ++x) EXPECT_EQ(buffer.Pixel(x, y), kUnder);
  }
}

}  // namespace
}  // namespace dalvane::posix
