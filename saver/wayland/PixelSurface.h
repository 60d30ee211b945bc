// A buffer of the compositor's as a surface the show's texts are drawn on.
#pragma once

#include "saver/core/show/Screen.h"
#include "saver/posix/TextBitmap.h"
#include "saver/posix/TextRasterizer.h"
#include "saver/wayland/PixelView.h"

namespace dalvane::wayland {

class PixelSurface final : public core::DrawingSurface {
 public:
  PixelSurface(const PixelView& view, posix::TextRasterizer& text) : m_view(view), m_text(text) {}

  void Fill(const fx::Rect& area, core::Colour colour) override;
  core::TextExtent MeasureText(std::string_view text, const core::Font& font) override {
    return m_text.Measure(text, font);
  }
  void DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) override;

 private:
  PixelView m_view;
  posix::TextRasterizer& m_text;
};

// Lays a line of text over the view's pixels, its line's top-left corner at
// `lineTopLeft` (the frame's coordinates), within the view's clip.
void BlendOnto(const PixelView& view, const posix::TextBitmap& text, fx::Point lineTopLeft);

}  // namespace dalvane::wayland
