// A window on X as a surface the show's texts are drawn on: fills in the
// nearest colour the visual has, and text over them, shaped by the Linux
// text renderer and blended by the server.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "saver/core/show/Screen.h"
#include "saver/posix/TextRasterizer.h"
#include "saver/x11/X11Canvas.h"

#include <X11/Xlib.h>

#include <optional>

namespace dalvane::x11 {

class X11Surface final : public core::DrawingSurface {
 public:
  X11Surface(Display* display, Window window, fx::Size size, posix::TextRasterizer& text);
  ~X11Surface() override;
  X11Surface(const X11Surface&) = delete;
  X11Surface& operator=(const X11Surface&) = delete;

  // The window as the transitions' target.
  DrawableCanvas& Canvas() { return m_canvas; }
  Window Target() const { return m_window; }
  void Resize(fx::Size size) { m_canvas.Resize(size.width, size.height); }
  // Holds fills, copies and text to the area, or frees them (nothing).
  void Clip(std::optional<fx::Rect> area);
  // While hidden, drawing does nothing.
  void SetShown(bool shown) { m_shown = shown; }

  void Fill(const fx::Rect& area, core::Colour colour) override;
  core::TextExtent MeasureText(std::string_view text, const core::Font& font) override {
    return m_text.Measure(text, font);
  }
  void DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) override;

 private:
  Display* m_display;
  Window m_window;
  DrawableCanvas m_canvas;
  posix::TextRasterizer& m_text;
  Visual* m_visual = nullptr;
  std::optional<fx::Rect> m_clip;
  bool m_shown = true;
};

}  // namespace dalvane::x11
