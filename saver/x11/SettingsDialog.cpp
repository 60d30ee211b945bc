/*
 * Builds the settings window from the core's layout table and keeps it in step with the dialog
 * model. User input goes into the model or through m_actions, and ShowModel then copies the model
 * back into the widgets, so the model and not the widgets holds the settings. m_actions reaches
 * the window again through the DialogFrame overrides, for example to show an error or to close.
 * The constructor has to build the controls before it orders the tab stops and first shows the
 * model. ShowDialog can then be called, and Closed tells the caller when the dialog has ended.
 */
#include "saver/x11/SettingsDialog.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <utility>

#include "saver/x11/DialogWindowHints.h"
#include "saver/x11/HostFocus.h"
#include "saver/x11/MessageBox.h"
#include "saver/x11/MnemonicLabel.h"

namespace dalvane::x11 {
namespace {

using core::DialogControl;
using core::PlaceOf;

// The table's fonts: face and size in pixels.
struct FontChoice {
  Fl_Font face;
  int pixels;
};
FontChoice FontOf(core::DialogFont font) {
  switch (font) {
    case core::DialogFont::SystemBold11: return {DialogFonts::SystemBold(), 11};
    case core::DialogFont::ArialBold11: return {DialogFonts::SansBold(), 11};
    case core::DialogFont::Arial11: return {DialogFonts::Sans(), 11};
    case core::DialogFont::Dialog:
    case core::DialogFont::ArialBold12: break;
  }
  // Dialog and ArialBold12 leave the switch by break and share this 12-pixel bold face.
  return {DialogFonts::SansBold(), 12};
}

Fl_Align AlignOf(core::TextAlign align) {
  switch (align) {
    case core::TextAlign::Centre: return FL_ALIGN_CENTER;
    case core::TextAlign::Right: return FL_ALIGN_RIGHT;
    case core::TextAlign::Left: break;
  }
  return FL_ALIGN_LEFT;
}

// A widget made at its place in the table, with its text and font.
template <typename Widget, typename... Extra>
Widget* Make(DialogControl control, Extra&&... extra) {
  // FLTK adds a new widget to the group that is open at that moment and deletes it with that
  // group, so nothing here frees it. Coordinates count from the window even for children of the
  // transition group, so a table box is used as it is.
  const core::ControlPlace& place = PlaceOf(control);
  const fx::Rect& box = place.box;
  auto* widget = new Widget(box.left, box.top, box.Width(), box.Height(), std::forward<Extra>(extra)...);
  const FontChoice font = FontOf(place.font);
  widget->labelfont(font.face);
  widget->labelsize(font.pixels);
  UseMnemonicLabel(*widget);
  return widget;
}

Fl_Box* Label(DialogControl control) {
  // FLTK keeps the pointer to a label's text, not a copy, so the table's text must outlive the
  // widgets.
  auto* label = Make<Fl_Box>(control, PlaceOf(control).text);
  label->box(FL_NO_BOX);
  // Without FL_ALIGN_INSIDE, FLTK would draw a left- or right-aligned text outside the box.
  label->align(AlignOf(PlaceOf(control).align) | FL_ALIGN_INSIDE);
  return label;
}

GlyphButton* KindButton(DialogControl control, resources::Glyph glyph) {
  return Make<GlyphButton>(control, PlaceOf(control).text, GlyphPicture(resources::GlyphImage(glyph)), nullptr, 4);
}

Fl_Button* Button(DialogControl control) { return Make<Fl_Button>(control, PlaceOf(control).text); }

}  // namespace

SettingsDialog::SettingsDialog(core::DialogModel& model, core::LiveDialogSettings& live, core::Launcher& launcher,
                               core::TextStore& settingsFile, SettingsDialogHooks hooks, Window hostWindow)
    : Fl_Double_Window(core::kSettingsClientWidth, core::kSettingsClientHeight, "Dalvane Lite Settings"),
      m_model(model),
      m_actions(model, live, *this, launcher, settingsFile, DALVANE_WEB_ADDRESS),
      m_hooks(std::move(hooks)),
      m_hostWindow(hostWindow) {
  labelfont(DialogFonts::SansBold());
  // Widgets join the window in tab order.
  BuildButtons();
  BuildTransitionGroup();
  BuildExtras();
  // Closes the window as FLTK's open group; widgets made after this would no longer join it by
  // themselves.
  end();
  // Needs all three build steps done: the tab stops are looked up with at(), which throws for a
  // control that was not kept.
  ArrangeTabOrder();
  // Equal minimum and maximum sizes stop the user from resizing the window.
  size_range(w(), h(), w(), h());
  // Closing the window by its frame counts as Cancel. FLTK's default would only hide it, leaving
  // m_closed false and the host without its focus.
  callback([](Fl_Widget*, void* self) { static_cast<SettingsDialog*>(self)->m_actions.CancelClick(); }, this);
  ShowModel();
}

void SettingsDialog::On(Fl_Widget* widget, std::function<void()> action) {
  m_handlers.push_back(std::move(action));
  // FLTK takes a plain function and one pointer, so the pointer leads to the stored copy of the
  // action; the parameter itself is gone once On returns.
  widget->callback([](Fl_Widget*, void* handler) { (*static_cast<std::function<void()>*>(handler))(); },
                   &m_handlers.back());
}

void SettingsDialog::BuildButtons() {
  m_ok = Keep(DialogControl::Save, KindButton(DialogControl::Save, resources::Glyph::Ok));
  On(m_ok, [this] { m_actions.SaveClick(); });
  m_cancel = Keep(DialogControl::Cancel, KindButton(DialogControl::Cancel, resources::Glyph::Cancel));
  On(m_cancel, [this] { m_actions.CancelClick(); });
  m_test = Keep(DialogControl::Test, KindButton(DialogControl::Test, resources::Glyph::Ignore));
  On(m_test, [this] { m_actions.TestClick(); });
  m_delay = Keep(DialogControl::Delay,
                 Make<SpinBox>(DialogControl::Delay, core::DialogModel::kDelayMin, core::DialogModel::kDelayMax));
  // The model follows every change of the box, typed or stepped, so a later
  // redraw from the model never brings an old delay back.
  m_delay->OnChange([this](const std::string& text) { m_model.spnSpeed.SetText(text); });
  // Leaving the box shows the delay a save would write.
  m_delay->OnLeave([this] {
    m_actions.DelayLostFocus();
    ShowModel();
  });
  // Make sets only the label's font; the text typed into the box has its own.
  const FontChoice font = FontOf(PlaceOf(DialogControl::Delay).font);
  m_delay->Input().textfont(font.face);
  m_delay->Input().textsize(font.pixels);
}

void SettingsDialog::BuildTransitionGroup() {
  m_group = Make<GroupBox>(DialogControl::Group, PlaceOf(DialogControl::Group).text);
  m_speed = Keep(DialogControl::TrackSpeed, Make<KeyedSlider>(DialogControl::TrackSpeed));
  // The slider has two routes into the model: moves reported here pass through m_actions, while
  // FLTK's own value changes arrive in the callback below. Both end in ShowModel, which refreshes
  // the number beside it.
  m_speed->OnMove([this](core::TrackMove move) {
    m_actions.SpeedKey(move);
    ShowModel();
  });
  m_speed->type(FL_HOR_NICE_SLIDER);
  m_speed->box(FL_FLAT_BOX);
  m_speed->bounds(core::DialogModel::kSpeedMin, core::DialogModel::kSpeedMax);
  m_speed->step(1);
  m_speed->callback([](Fl_Widget* widget, void* self) {
    auto* dialog = static_cast<SettingsDialog*>(self);
    dialog->m_model.SetTrackSpeed(static_cast<int>(static_cast<Fl_Slider*>(widget)->value()));
    dialog->ShowModel();
  }, this);
  m_effects = Keep(DialogControl::TrackEffect,
                   Make<Fl_Check_Button>(DialogControl::TrackEffect, PlaceOf(DialogControl::TrackEffect).text));
  m_effects->callback([](Fl_Widget* widget, void* self) {
    auto* dialog = static_cast<SettingsDialog*>(self);
    dialog->m_model.SetTrackEffect(static_cast<Fl_Check_Button*>(widget)->value() != 0);
    dialog->ShowModel();
  }, this);
  m_speedNumber = Label(DialogControl::TrackLabel);
  m_slow = Label(DialogControl::Slow);
  m_fast = Label(DialogControl::Fast);
  Label(DialogControl::EffectsNote);
  // Makes the window the open group again, so that the controls of BuildExtras do not land in the
  // transition group.
  m_group->end();
}

void SettingsDialog::BuildExtras() {
  On(Keep(DialogControl::About, Button(DialogControl::About)), [this] { m_actions.AboutClick(); });
  // Hidden and not kept as a tab stop, but ShowModel writes to it, so it has to exist.
  m_captions = Make<Fl_Check_Button>(DialogControl::Captions, PlaceOf(DialogControl::Captions).text);
  m_captions->hide();
  On(Keep(DialogControl::OrderForm, Button(DialogControl::OrderForm)), [this] { m_actions.OrderFormClick(); });
  On(Keep(DialogControl::Readme, Button(DialogControl::Readme)), [this] { m_actions.ReadmeClick(); });
  On(Keep(DialogControl::MyPictures, Button(DialogControl::MyPictures)), [this] { m_actions.MyPicturesClick(); });
  const resources::RgbaImage web = resources::GlyphImage(resources::Glyph::Web);
  auto* webButton = Keep(DialogControl::Web, Make<GlyphButton>(DialogControl::Web, PlaceOf(DialogControl::Web).text,
                                                               GlyphPicture(web, 0, 16), GlyphPicture(web, 16, 16), 10));
  webButton->labelcolor(FL_BLUE);
  On(webButton, [this] { m_actions.WebClick(); });
  Label(DialogControl::DelayLabel);
  m_lowColour = Label(DialogControl::LowColourWarning);
  m_lowColour->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
  m_lowColour->box(FL_FLAT_BOX);
  m_lowColour->color(FL_RED);
  m_lowColour->labelcolor(FL_BLACK);
  m_lowColour->hide();
}

void SettingsDialog::ArrangeTabOrder() {
  // FLTK's Tab follows the order of a group's children: the window's first,
  // the transition group's within it.
  int windowPlace = 0, groupPlace = 0;
  for (const DialogControl control : core::kSettingsTabOrder) {
    Fl_Widget* widget = m_tabStops.at(control);
    if (widget->parent() == m_group) {
      m_group->insert(*widget, groupPlace++);
      // The group takes its place in the window at its first tab stop. For later ones it already
      // lies before windowPlace, and moving it again would upset the order.
      if (find(m_group) < windowPlace) continue;
      widget = m_group;
    }
    insert(*widget, windowPlace++);
  }
}

void SettingsDialog::ShowModel() {
  // Setting a slider's or check button's value from code does not run its FLTK callback, so the
  // callbacks can call ShowModel without looping.
  m_delay->SetText(m_model.spnSpeed.Text());
  m_speed->value(m_model.TrackSpeed().Position());
  m_effects->value(m_model.TrackEffect().checked ? 1 : 0);
  m_captions->value(m_model.Captions().checked ? 1 : 0);
  // Copied because label() would keep a pointer into a string that may not last.
  m_speedNumber->copy_label(m_model.TrackLabel().c_str());
  for (Fl_Widget* widget : {static_cast<Fl_Widget*>(m_speed), static_cast<Fl_Widget*>(m_speedNumber),
                            static_cast<Fl_Widget*>(m_slow), static_cast<Fl_Widget*>(m_fast)}) {
    if (m_model.SpeedControlsEnabled()) {
      widget->activate();
    } else {
      widget->deactivate();
    }
  }
  redraw();
}

void SettingsDialog::ShowDialog() {
  m_closed = false;
  // Runs before the position is worked out, so a height set through ShowLowColourWarning here is
  // the one that gets centred.
  m_actions.FormShow();
  const int screen = DefaultScreen(fl_display);
  position((DisplayWidth(fl_display, screen) - w()) / 2, (DisplayHeight(fl_display, screen) - h()) / 2);
  show();
  // fl_xid gives a window only after show() has created it, so the host link, the hints and the
  // focus all follow it.
  AttachToHost();
  // The dialog takes the keyboard from the host it now owns.
  wait_for_expose();
  FitOuterHeight();
  MarkAsToolDialog(fl_display, fl_xid(this));
  TakeFocus(fl_display, fl_xid(this));
  m_actions.FormActivate();
  ShowModel();
  Fl::focus(m_ok);
}

void SettingsDialog::AttachToHost() {
  if (m_hostWindow == 0) return;
  MakeTransientAndModal(fl_display, fl_xid(this), m_hostWindow);
}

bool SettingsDialog::IsEightBitDisplay() const { return DefaultDepth(fl_display, DefaultScreen(fl_display)) == 8; }

void SettingsDialog::ShowLowColourWarning(int outerHeight) {
  // The window manager's frame is known only once it manages the window;
  // until then the height goes to the window itself.
  m_outerHeight = outerHeight;
  // The range moves first, so that the new height is already allowed when size() asks for it.
  size_range(w(), outerHeight, w(), outerHeight);
  size(w(), outerHeight);
  m_lowColour->show();
}

void SettingsDialog::FitOuterHeight() {
  // Zero means no special height was asked for.
  if (m_outerHeight == 0) return;
  constexpr int kFrameWaitMilliseconds = 500;
  const std::optional<FrameExtents> frame = WaitForFrameExtents(fl_display, fl_xid(this), kFrameWaitMilliseconds);
  // Without an answer in time the window keeps the full height, with the frame added outside it.
  if (!frame) return;
  // With 400 asked for, a top edge of 24 and a bottom edge of 4, the window itself gets 372.
  const int inside = m_outerHeight - frame->top - frame->bottom;
  size_range(w(), inside, w(), inside);
  size(w(), inside);
}

void SettingsDialog::ShowError(const std::string& message) { ShowMessageOver(*this, "Error", message); }

void SettingsDialog::Close() {
  m_closed = true;
  hide();
  // However the dialog closes, the host gets its input back.
  if (m_hostWindow != 0) ReturnFocusTo(fl_display, m_hostWindow);
}

int SettingsDialog::handle(int event) {
  // FLTK sends FL_SHORTCUT when no widget used the key press, so an Enter that the focused widget
  // consumes does not get here.
  if (event == FL_SHORTCUT && IsEnterKey(Fl::event_key())) {
    PressForEnter(*this, *m_ok);
    return 1;
  }
  // show() itself sends FL_SHOW, and ShowDialog calls FormActivate too, so it runs more than once
  // per showing and must bear repetition.
  if (event == FL_SHOW || event == FL_FOCUS) m_actions.FormActivate();
  return Fl_Double_Window::handle(event);
}

}  // namespace dalvane::x11
