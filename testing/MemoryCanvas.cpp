// Clipped one-to-one and nearest-neighbour copies between memory canvases.
#include "testing/MemoryCanvas.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace dalvane::fx {

MemoryCanvas::MemoryCanvas(int width, int height, std::uint32_t fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

void MemoryCanvas::Fill(std::uint32_t value) { std::fill(m_pixels.begin(), m_pixels.end(), value); }

void MemoryCanvas::CopyRect(const Rect& dst, const Canvas& source, const Rect& srcRect) {
  // A type check rather than dynamic_cast: this runs once per block, and the
  // class is final, so the exact type is the only one that can match.
  if (typeid(source) != typeid(MemoryCanvas)) return;
  const auto* memory = static_cast<const MemoryCanvas*>(&source);
  if (dst.Empty() || srcRect.Empty()) return;
  if (dst.Width() == srcRect.Width() && dst.Height() == srcRect.Height()) {
    CopySameSize(dst, *memory, srcRect);
  } else {
    CopyScaled(dst, *memory, srcRect);
  }
}

// Trims the destination so that both it and the matching source area lie
// inside their canvases, then copies row by row.
void MemoryCanvas::CopySameSize(const Rect& dst, const MemoryCanvas& source, const Rect& srcRect) {
  const int dx = srcRect.left - dst.left;
  const int dy = srcRect.top - dst.top;
  const Rect cut = Intersection(Intersection(dst, ClipRect()), Moved(source.ClipRect(), -dx, -dy));
  if (cut.Empty()) return;
  const auto [left, top, right, bottom] = cut;
  const auto bytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
  for (int y = top; y < bottom; ++y) {
    std::memcpy(Row(y) + left, source.Row(y + dy) + left + dx, bytes);
  }
}

void MemoryCanvas::CopyScaled(const Rect& dst, const MemoryCanvas& source, const Rect& srcRect) {
  const auto [left, top, right, bottom] = Intersection(dst, ClipRect());
  const auto w = static_cast<std::int64_t>(dst.Width());
  const auto h = static_cast<std::int64_t>(dst.Height());
  for (int y = top; y < bottom; ++y) {
    const auto sy = srcRect.top + static_cast<int>((y - dst.top) * std::int64_t{srcRect.Height()} / h);
    if (sy < 0 || sy >= source.m_height) continue;
    for (int x = left; x < right; ++x) {
      const auto sx = srcRect.left + static_cast<int>((x - dst.left) * std::int64_t{srcRect.Width()} / w);
      if (sx >= 0 && sx < source.m_width) SetPixel(x, y, source.Pixel(sx, sy));
    }
  }
}

}  // namespace dalvane::fx
