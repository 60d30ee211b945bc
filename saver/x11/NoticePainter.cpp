/*
 * Measures and paints text at positions the caller picks, in three styles: a centred multi-line
 * notice on black, one line on a grey bar, and one line with a shadow straight over a picture.
 * Widths and heights come from FLTK's current font, so a font is selected before any size is asked
 * for. The drawing calls run through one helper that applies the optional clip area; measuring
 * ignores that area.
 */
#include "saver/x11/NoticePainter.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "saver/core/show/ShowText.h"

namespace dalvane::x11 {

namespace {
// "Arial", 16 pixels high: Liberation Sans has the same metrics.
constexpr Fl_Font kNoticeFont = FL_FREE_FONT;
constexpr int kNoticePixels = 16;

// The shadow keeps the text readable on a white sky as on a black night.
int ShadowOffset(int pixels) { return std::max(1, pixels / 12); }
}  // namespace

template <typename Paint>
void NoticePainter::Clipped(Paint paint) const {
  if (!m_clip) {
    paint();
    return;
  }
  // FLTK intersects this area with the clip already in force, and the pop restores that one, so
  // the two calls must stay paired.
  fl_push_clip(m_clip->left, m_clip->top, m_clip->Width(), m_clip->Height());
  paint();
  fl_pop_clip();
}

// The leading blank is FLTK's prefix for the plain face. The font table is shared by the whole
// program, so each painter fills the same slot with the same name.
NoticePainter::NoticePainter() { Fl::set_font(kNoticeFont, " Liberation Sans"); }

fx::Size NoticePainter::Measure(const std::string& text) const {
  fl_font(kNoticeFont, kNoticePixels);
  int width = 0;
  const std::vector<std::string> lines = core::NoticeLines(text);
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(fl_width(line.c_str())));
  return {width, fl_height() * static_cast<int>(lines.size())};
}

void NoticePainter::Draw(const std::string& text, fx::Point topLeft) const {
  Clipped([&] { DrawNotice(text, topLeft); });
}

void NoticePainter::DrawNotice(const std::string& text, fx::Point topLeft) const {
  // Measure also leaves the notice font selected, which the widths and heights below depend on.
  const fx::Size size = Measure(text);
  fl_color(FL_BLACK);
  fl_rectf(topLeft.x, topLeft.y, size.width, size.height);
  fl_color(FL_YELLOW);
  int top = topLeft.y;
  // Plain text drawing: an "&" or "@" in a path shows as itself.
  for (const std::string& line : core::NoticeLines(text)) {
    const int lineWidth = static_cast<int>(fl_width(line.c_str()));
    // fl_draw takes the baseline, not the top. In a box 120 wide a 90 wide line starts 15 in; with
    // height 18 and descent 4 its baseline lies 14 below its top.
    fl_draw(line.c_str(), topLeft.x + (size.width - lineWidth) / 2, top + fl_height() - fl_descent());
    top += fl_height();
  }
}

fx::Size NoticePainter::MeasureCaption(const std::string& text, int points) const {
  fl_font(FL_HELVETICA, core::PixelsForPoints(points));
  return {static_cast<int>(fl_width(text.c_str())), fl_height()};
}

void NoticePainter::DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point textAt, int points) const {
  Clipped([&] {
    fl_color(fl_rgb_color(192, 192, 192));
    fl_rectf(bar.left, bar.top, bar.Width(), bar.Height());
    fl_font(FL_HELVETICA, core::PixelsForPoints(points));
    fl_color(FL_BLACK);
    fl_draw(text.c_str(), textAt.x, textAt.y + fl_height() - fl_descent());
  });
}

void NoticePainter::DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) const {
  Clipped([&] {
    fl_font(FL_HELVETICA, pixels);
    const int baseline = at.y + fl_height() - fl_descent();
    // One pixel for sizes below 24, then growing: 36 gives 3. The shadow is drawn first so that
    // the white text covers it.
    const int offset = ShadowOffset(pixels);
    fl_color(fl_rgb_color(0, 0, 0));
    fl_draw(text.c_str(), at.x + offset, baseline + offset);
    fl_color(fl_rgb_color(255, 255, 255));
    fl_draw(text.c_str(), at.x, baseline);
  });
}

fx::Size NoticePainter::MeasurePhotoCaption(const std::string& text, int pixels) const {
  fl_font(FL_HELVETICA, pixels);
  const int offset = ShadowOffset(pixels);
  // The offset is added both ways so that the size covers the shadow too.
  return {static_cast<int>(fl_width(text.c_str())) + offset, fl_height() + offset};
}

}  // namespace dalvane::x11
