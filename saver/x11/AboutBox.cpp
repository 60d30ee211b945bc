/*
 * Builds the About window with FLTK and runs it modally. The constructor lays out a panel with
 * logo and texts above an OK button; ShowModal then centres the window and waits until it is
 * hidden. OK, Enter and a click on the bare background all end in hide(), which is what lets that
 * wait finish.
 */
#include "saver/x11/AboutBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/x.H>

#include "saver/core/places/GeoNames.h"
#include "saver/x11/DialogWidgets.h"
#include "saver/x11/DialogWindowHints.h"
#include "saver/x11/HostFocus.h"

namespace dalvane::x11 {
namespace {

constexpr int kFontPixels = 11;

// The panel swallows clicks, so only the box's own background closes it.
class Panel final : public Fl_Group {
 public:
  Panel(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}
  int handle(int event) override {
    // The children see the event first; a press is then claimed whatever they answered, so
    // AboutBox::handle gets a nonzero result and stays open.
    const int used = Fl_Group::handle(event);
    return event == FL_PUSH ? 1 : used;
  }
};

Fl_Box* Text(int x, int y, int w, int h, const char* text, Fl_Font font, int size) {
  // FLTK keeps the pointer and does not copy the label, so the text must outlive the widget.
  auto* label = new Fl_Box(x, y, w, h, text);
  label->labelfont(font);
  label->labelsize(size);
  label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
  return label;
}

}  // namespace

AboutBox::AboutBox() : Fl_Window(kWidth, kHeight, "About Dalvane Lite Screensaver") {
  // The group collects new widgets until its end(). Child positions count from the window, not the
  // panel, hence the repeated 8 +.
  m_panel = new Panel(8, 8, 313, 161);
  // Raised inner bevel inside a lowered outer one.
  m_panel->box(FL_ENGRAVED_BOX);
  m_logo = IndexedPicture(resources::Logo(), m_logoPixels);
  new PictureBox(8 + 8, 8 + 8, *m_logo);
  Text(8 + 112, 8 + 16, 194, 17, "Dalvane Screensaver", DialogFonts::SerifBold(), 15);
  Text(8 + 160, 8 + 40, 55, 13, "Lite Version", DialogFonts::Sans(), kFontPixels);
  Text(8 + 8, 8 + 80, 217, 13, DALVANE_RIGHTS_NOTICE, DialogFonts::Sans(), kFontPixels);
  Text(8 + 8, 8 + 120, 150, 13, DALVANE_WEB_ADDRESS, DialogFonts::SansBold(), kFontPixels);
  Text(8 + 8, 8 + 140, 297, 13, core::kGeoNamesCredit, DialogFonts::Sans(), kFontPixels);
  m_panel->end();
  auto* ok = new Fl_Button(111, 180, 75, 25, "OK");
  ok->labelfont(DialogFonts::Sans());
  ok->labelsize(kFontPixels);
  ok->callback([](Fl_Widget* widget, void*) { widget->window()->hide(); });
  end();
  // Equal minimum and maximum sizes keep the window from being resized.
  size_range(kWidth, kHeight, kWidth, kHeight);
  set_modal();
}

void AboutBox::ShowModal(Window owner) {
  const int screen = DefaultScreen(fl_display);
  position((DisplayWidth(fl_display, screen) - w()) / 2, (DisplayHeight(fl_display, screen) - h()) / 2);
  // The X window exists only after show(), and the hints below need its id.
  show();
  if (owner != 0) MakeTransientAndModal(fl_display, fl_xid(this), owner);
  MarkAsToolDialog(fl_display, fl_xid(this));
  while (shown()) Fl::wait();
}

int AboutBox::handle(int event) {
  // OK is the default button.
  if (event == FL_SHORTCUT && IsEnterKey(Fl::event_key())) {
    hide();
    return 1;
  }
  if (event == FL_PUSH) {
    // A click that no control took landed on the background beside the panel.
    if (Fl_Window::handle(event) == 0) hide();
    return 1;
  }
  return Fl_Window::handle(event);
}

}  // namespace dalvane::x11
