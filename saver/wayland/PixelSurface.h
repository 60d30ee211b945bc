// A buffer of the compositor's as a surface the show's texts are drawn on.
#pragma once

#include "saver/core/show/Screen.h"
#include "saver/wayland/PixelView.h"
#include "saver/wayland/TextRenderer.h"

namespace dalvane::wayland {

class PixelSurface final : public core::DrawingSurface {
 public:
  PixelSurface(const PixelView& view, TextRenderer& text) : m_view(view), m_text(text) {}

  void Fill(const fx::Rect& area, core::Colour colour) override;
  core::TextExtent MeasureText(std::string_view text, const core::Font& font) override;
  void DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) override;

 private:
  PixelView m_view;
  TextRenderer& m_text;
};

}  // namespace dalvane::wayland
