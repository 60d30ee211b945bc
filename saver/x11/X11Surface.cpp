#include "saver/x11/X11Surface.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <string>

#include "saver/x11/DialogWidgets.h"

namespace dalvane::x11 {

namespace {

Fl_Font FontFor(core::Face face) {
  switch (face) {
    case core::Face::Notice:
      return DialogFonts::Sans();
    case core::Face::PromptBold:
      return DialogFonts::SansBold();
    case core::Face::Caption:
    case core::Face::PhotoCaption:
    case core::Face::Prompt:
      break;
  }
  return FL_HELVETICA;
}

}  // namespace

X11Surface::X11Surface(Display* display, Window window, fx::Size size)
    : m_display(display), m_window(window), m_canvas(display, window, size.width, size.height) {}

X11Surface::~X11Surface() {
  if (m_textGc != nullptr) XFreeGC(m_display, m_textGc);
}

void X11Surface::Clip(std::optional<fx::Rect> area) {
  m_clip = area;
  m_canvas.Clip(area);
}

void X11Surface::Fill(const fx::Rect& area, core::Colour colour) {
  if (m_shown) m_canvas.Fill(area, colour);
}

core::TextExtent X11Surface::Measure(std::string_view text, const core::Font& font) {
  fl_font(FontFor(font.face), font.pixels);
  const std::string line(text);
  return {static_cast<int>(fl_width(line.c_str())), fl_height(), fl_height() - fl_descent()};
}

void X11Surface::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  if (!m_shown) return;
  // FLTK's text functions draw into fl_window with fl_gc; a context of
  // their own keeps their colours out of the block copies.
  if (m_textGc == nullptr) m_textGc = XCreateGC(m_display, m_window, 0, nullptr);
  fl_window = m_window;
  fl_gc = m_textGc;
  // Whatever clip FLTK's own drawing of another window left is no clip of ours.
  fl_push_no_clip();
  if (m_clip) fl_push_clip(m_clip->left, m_clip->top, m_clip->Width(), m_clip->Height());
  fl_font(FontFor(font.face), font.pixels);
  fl_color(fl_rgb_color(static_cast<uchar>(colour >> 16), static_cast<uchar>(colour >> 8), static_cast<uchar>(colour)));
  const std::string line(text);
  // Plain text drawing: an "&" or "@" shows as itself.
  fl_draw(line.c_str(), at.x, at.y + fl_height() - fl_descent());
  if (m_clip) fl_pop_clip();
  fl_pop_clip();
}

}  // namespace dalvane::x11
