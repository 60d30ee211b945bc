#include "saver/x11/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

#include "saver/x11/DialogWidgets.h"
#include "saver/x11/DialogWindowHints.h"
#include "saver/x11/HostFocus.h"

namespace dalvane::x11 {
namespace {

constexpr int kFontPixels = 12;
constexpr int kMargin = 12;
constexpr int kIconSize = 40;
constexpr int kTextWidth = 320;
constexpr int kButtonWidth = 75, kButtonHeight = 25;

}  // namespace

void ShowMessageOver(Fl_Window& over, const std::string& title, const std::string& message) {
  // The text wrapped to a fixed width, as tall as it needs.
  fl_font(DialogFonts::SansBold(), kFontPixels);
  int textWidth = kTextWidth, textHeight = 0;
  fl_measure(message.c_str(), textWidth, textHeight, 0);
  textHeight = std::max(textHeight, kIconSize);
  const int width = kMargin + kIconSize + kMargin + kTextWidth + kMargin;
  const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

  Fl_Window box(width, height);
  box.copy_label(title.c_str());
  auto* icon = new Fl_Box(kMargin, kMargin, kIconSize, kIconSize, "!");
  icon->box(FL_THIN_UP_BOX);
  icon->labelfont(FL_TIMES_BOLD);
  icon->labelsize(34);
  icon->labelcolor(FL_RED);
  auto* text = new Fl_Box(kMargin + kIconSize + kMargin, kMargin, kTextWidth, textHeight);
  text->copy_label(message.c_str());
  text->labelfont(DialogFonts::SansBold());
  text->labelsize(kFontPixels);
  text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  auto* ok = new Fl_Return_Button((width - kButtonWidth) / 2, height - kMargin - kButtonHeight, kButtonWidth,
                                  kButtonHeight, "OK");
  ok->labelfont(DialogFonts::SansBold());
  ok->labelsize(kFontPixels);
  bool closed = false;
  ok->callback([](Fl_Widget*, void* done) { *static_cast<bool*>(done) = true; }, &closed);
  box.callback([](Fl_Widget*, void* done) { *static_cast<bool*>(done) = true; }, &closed);  // Esc, close box
  box.end();
  box.set_modal();
  // Centred on the window it speaks for, where the eye already is.
  box.position(over.x() + (over.w() - width) / 2, over.y() + (over.h() - height) / 2);
  box.show();
  if (over.shown()) MakeTransientAndModal(fl_display, fl_xid(&box), fl_xid(&over));
  MarkAsToolDialog(fl_display, fl_xid(&box));
  Fl::focus(ok);
  while (!closed && box.shown() && Fl::wait() >= 0) {
  }
  box.hide();
}

}  // namespace dalvane::x11
