/*
 * Draws fills and text on one window, and only while it is marked as shown. Fills go through
 * m_canvas; text is rendered to a bitmap by the shared rasterizer and composited onto the window
 * directly.
 */
#include "saver/x11/X11Surface.h"

#include "saver/x11/CompositeText.h"

namespace dalvane::x11 {

X11Surface::X11Surface(Display* display, Window window, fx::Size size, posix::TextRasterizer& text)
    : m_display(display), m_window(window), m_canvas(display, window, size.width, size.height), m_text(text) {
  XWindowAttributes attributes{};
  m_visual = XGetWindowAttributes(display, window, &attributes) ? attributes.visual
                                                                 : DefaultVisual(display, DefaultScreen(display));
}

X11Surface::~X11Surface() = default;

void X11Surface::Clip(std::optional<fx::Rect> area) {
  // Text bypasses m_canvas, so the clip is kept here for DrawTextAt as well; without one the
  // canvas's ClipRect bounds it.
  m_clip = area;
  m_canvas.Clip(area);
}

void X11Surface::Fill(const fx::Rect& area, core::Colour colour) {
  if (m_shown) m_canvas.Fill(area, colour);
}

void X11Surface::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  if (!m_shown) return;
  const posix::TextBitmap bitmap = m_text.Render(text, font, colour);
  CompositeText(m_display, m_window, m_visual, bitmap, at, m_clip.value_or(m_canvas.ClipRect()));
}

}  // namespace dalvane::x11
