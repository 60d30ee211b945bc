#include "saver/wayland/PixelSurface.h"

#include <algorithm>

namespace dalvane::wayland {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;
}  // namespace

void PixelSurface::Fill(const fx::Rect& area, core::Colour colour) {
  const fx::Rect r = fx::Intersection(area, m_view.clip);
  for (int y = r.top; y < r.bottom; ++y) std::fill(m_view.At(r.left, y), m_view.At(r.right, y), kOpaque | colour);
}

core::TextExtent PixelSurface::MeasureText(std::string_view text, const core::Font& font) {
  const TextMetrics metrics = m_text.Measure(text, StyleFor(font));
  return {metrics.width, metrics.height, metrics.ascent};
}

void PixelSurface::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  m_text.Draw(m_view, at, text, StyleFor(font), kOpaque | colour);
}

}  // namespace dalvane::wayland
