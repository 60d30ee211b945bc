#include "saver/wayland/PixelSurface.h"

#include <algorithm>

namespace dalvane::wayland {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;
}  // namespace

void BlendOnto(const PixelView& view, const posix::TextBitmap& text, fx::Point lineTopLeft) {
  // The view's buffer starts at its origin and reaches at least to its clip.
  const fx::Point o = view.origin;
  const posix::XrgbPixels pixels{view.data, view.clip.right - o.x, view.clip.bottom - o.y, view.stride};
  posix::BlendOver(text, {lineTopLeft.x - o.x, lineTopLeft.y - o.y}, pixels, fx::Moved(view.clip, -o.x, -o.y));
}

void PixelSurface::Fill(const fx::Rect& area, core::Colour colour) {
  const fx::Rect r = fx::Intersection(area, m_view.clip);
  for (int y = r.top; y < r.bottom; ++y) std::fill(m_view.At(r.left, y), m_view.At(r.right, y), kOpaque | colour);
}

void PixelSurface::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  BlendOnto(m_view, m_text.Render(text, font, colour), at);
}

}  // namespace dalvane::wayland
