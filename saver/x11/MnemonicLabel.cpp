#include "saver/x11/MnemonicLabel.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace dalvane::x11 {
namespace {

constexpr Fl_Labeltype kMnemonicLabel = FL_FREE_LABELTYPE;

void DrawMnemonicLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  // FLTK sets this while it draws a label that carries a shortcut.
  const bool marks = fl_draw_shortcut != 0;
  const MnemonicText text = SplitMnemonic(label->value);
  fl_font(label->font, label->size);
  fl_color(label->color);
  const char drawingShortcuts = fl_draw_shortcut;
  // 2: the marks are taken out of the text, and nothing is underlined.
  if (marks) fl_draw_shortcut = 2;
  fl_draw(label->value, x, y, w, h, align, label->image);
  fl_draw_shortcut = drawingShortcuts;
  if (!marks || text.letter == std::string::npos || text.shown.find('\n') != std::string::npos) return;
  // Where fl_draw put the one line: its left edge by the alignment, its
  // baseline centred, at the top or at the bottom.
  const int width = static_cast<int>(fl_width(text.shown.c_str()) + 0.5);
  int left = x + (w - width) / 2;
  if (align & FL_ALIGN_LEFT) left = x;
  if (align & FL_ALIGN_RIGHT) left = x + w - width;
  int baseline = y + (h - fl_height()) / 2 + fl_height() - fl_descent();
  if (align & FL_ALIGN_TOP) baseline = y + fl_height() - fl_descent();
  if (align & FL_ALIGN_BOTTOM) baseline = y + h - fl_descent();
  const int from = left + static_cast<int>(fl_width(text.shown.c_str(), static_cast<int>(text.letter)) + 0.5);
  const int letterWidth = static_cast<int>(fl_width(text.shown.c_str() + text.letter, 1) + 0.5);
  if (letterWidth > 0) fl_xyline(from, baseline + 1, from + letterWidth - 1);
}

void MeasureMnemonicLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  w = h = 0;
  fl_measure(label->value, w, h, label->image != nullptr);
}

}  // namespace

MnemonicText SplitMnemonic(const char* label) {
  MnemonicText text;
  if (label == nullptr) return text;
  for (const char* c = label; *c != '\0'; ++c) {
    if (*c == '&' && c[1] != '\0') {
      ++c;
      if (*c != '&' && text.letter == std::string::npos) text.letter = text.shown.size();
    }
    text.shown += *c;
  }
  return text;
}

void UseMnemonicLabel(Fl_Widget& widget) {
  // Registered once: FLTK's label types are process-wide.
  static const bool registered = (Fl::set_labeltype(kMnemonicLabel, DrawMnemonicLabel, MeasureMnemonicLabel), true);
  (void)registered;
  widget.labeltype(kMnemonicLabel);
}

}  // namespace dalvane::x11
