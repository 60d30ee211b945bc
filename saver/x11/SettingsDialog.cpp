#include "saver/x11/SettingsDialog.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include "saver/x11/DialogWindowHints.h"
#include "saver/x11/HostFocus.h"

namespace dalvane::x11 {
namespace {

constexpr const char* kLowColourWarning =
    "Warning: This screensaver requires at least 16bit High Color, or True Color, and you are using 256 colors. "
    "You should press the Cancel button and make changes from the \"Settings\" tab of the Display Properties "
    "window which should be visible on your screen.";
constexpr int kFontPixels = 12;
constexpr int kSmallFontPixels = 11;

Fl_Box* Label(int x, int y, int w, int h, const char* text, Fl_Font font, int size, Fl_Align align) {
  auto* label = new Fl_Box(x, y, w, h, text);
  label->box(FL_NO_BOX);
  label->labelfont(font);
  label->labelsize(size);
  label->align(align | FL_ALIGN_INSIDE);
  return label;
}

GlyphButton* KindButton(int x, int y, int w, int h, const char* text, resources::Glyph glyph) {
  auto* button = new GlyphButton(x, y, w, h, text, GlyphPicture(resources::GlyphImage(glyph)), nullptr, 4);
  button->labelfont(DialogFonts::SansBold());
  button->labelsize(kFontPixels);
  return button;
}

}  // namespace

SettingsDialog::SettingsDialog(core::DialogModel& model, core::LiveDialogSettings& live, core::Launcher& launcher,
                               core::TextStore& settingsFile, SettingsDialogHooks hooks, Window hostWindow)
    : Fl_Double_Window(kWidth, kHeight, "Dalvane Lite Settings"),
      m_model(model),
      m_actions(model, live, *this, launcher, settingsFile, DALVANE_WEB_ADDRESS),
      m_hooks(std::move(hooks)),
      m_hostWindow(hostWindow) {
  labelfont(DialogFonts::SansBold());
  // Widgets join the window in tab order.
  BuildButtons();
  BuildTransitionGroup();
  BuildExtras();
  end();
  size_range(kWidth, kHeight, kWidth, kHeight);
  callback([](Fl_Widget*, void* self) { static_cast<SettingsDialog*>(self)->m_actions.CancelClick(); }, this);
  ShowModel();
}

void SettingsDialog::On(Fl_Widget* widget, std::function<void()> action) {
  m_handlers.push_back(std::move(action));
  widget->callback([](Fl_Widget*, void* handler) { (*static_cast<std::function<void()>*>(handler))(); },
                   &m_handlers.back());
}

void SettingsDialog::BuildButtons() {
  m_ok = KindButton(17, 249, 128, 30, "&Save Settings", resources::Glyph::Ok);
  On(m_ok, [this] { m_actions.SaveClick(); });
  m_cancel = KindButton(185, 249, 89, 30, "&Cancel", resources::Glyph::Cancel);
  On(m_cancel, [this] { m_actions.CancelClick(); });
  m_test = KindButton(315, 249, 89, 30, "&Test...", resources::Glyph::Ignore);
  On(m_test, [this] { m_actions.TestClick(); });
  m_delay = new SpinBox(248, 181, 49, 24, core::DialogModel::kDelayMin, core::DialogModel::kDelayMax);
  // The model follows every change of the box, typed or stepped, so a later
  // redraw from the model never brings an old delay back.
  m_delay->OnChange([this](const std::string& text) { m_model.spnSpeed.SetText(text); });
  m_delay->Input().textfont(DialogFonts::SansBold());
  m_delay->Input().textsize(kFontPixels);
}

void SettingsDialog::BuildTransitionGroup() {
  auto* group = new GroupBox(24, 47, 297, 113, "Transition Effects");
  group->labelfont(DialogFonts::SansBold());
  group->labelsize(kFontPixels);
  m_speed = new Fl_Slider(24 + 27, 47 + 61, 190, 30);
  m_speed->type(FL_HOR_NICE_SLIDER);
  m_speed->box(FL_FLAT_BOX);
  m_speed->bounds(core::DialogModel::kSpeedMin, core::DialogModel::kSpeedMax);
  m_speed->step(1);
  m_speed->callback([](Fl_Widget* widget, void* self) {
    auto* dialog = static_cast<SettingsDialog*>(self);
    dialog->m_model.SetTrackSpeed(static_cast<int>(static_cast<Fl_Slider*>(widget)->value()));
    dialog->ShowModel();
  }, this);
  m_effects = new Fl_Check_Button(24 + 40, 47 + 24, 177, 17, "Use Transition Effects");
  m_effects->labelfont(DialogFonts::SystemBold());
  m_effects->labelsize(kSmallFontPixels);
  m_effects->callback([](Fl_Widget* widget, void* self) {
    auto* dialog = static_cast<SettingsDialog*>(self);
    dialog->m_model.SetTrackEffect(static_cast<Fl_Check_Button*>(widget)->value() != 0);
    dialog->ShowModel();
  }, this);
  m_speedNumber = Label(24 + 224, 47 + 69, 14, 15, nullptr, DialogFonts::SansBold(), kFontPixels, FL_ALIGN_CENTER);
  m_slow = Label(24 + 34, 47 + 90, 27, 14, "Slow", DialogFonts::SansBold(), kSmallFontPixels, FL_ALIGN_LEFT);
  m_fast = Label(24 + 185, 47 + 90, 23, 14, "Fast", DialogFonts::SansBold(), kSmallFontPixels, FL_ALIGN_LEFT);
  Label(24 + 62, 47 + 40, 189, 14, "(The special effects between pictures)", DialogFonts::Sans(), kSmallFontPixels,
        FL_ALIGN_LEFT);
  group->end();
}

void SettingsDialog::BuildExtras() {
  auto* about = new Fl_Button(336, 62, 75, 25, "&About");
  On(about, [this] { m_actions.AboutClick(); });
  m_captions = new Fl_Check_Button(40, 214, 113, 17, "Show Captions");
  m_captions->hide();
  auto* order = new Fl_Button(331, 181, 81, 25, "&Order Form");
  On(order, [this] { m_actions.OrderFormClick(); });
  auto* readme = new Fl_Button(336, 118, 75, 25, "&Readme");
  On(readme, [this] { m_actions.ReadmeClick(); });
  auto* myPictures = new Fl_Button(331, 214, 81, 25, "&My Pictures...");
  On(myPictures, [this] { m_actions.MyPicturesClick(); });
  const resources::RgbaImage web = resources::GlyphImage(resources::Glyph::Web);
  auto* webButton = new GlyphButton(11, 8, 401, 25, "Click here to visit our Screensaver &Web Site",
                                    GlyphPicture(web, 0, 16), GlyphPicture(web, 16, 16), 10);
  webButton->labelcolor(FL_BLUE);
  On(webButton, [this] { m_actions.WebClick(); });
  for (Fl_Widget* button : {static_cast<Fl_Widget*>(about), static_cast<Fl_Widget*>(order),
                            static_cast<Fl_Widget*>(readme), static_cast<Fl_Widget*>(myPictures),
                            static_cast<Fl_Widget*>(webButton),
                            static_cast<Fl_Widget*>(m_captions)}) {
    button->labelfont(DialogFonts::SansBold());
    button->labelsize(kFontPixels);
  }
  Label(41, 185, 193, 15, "Delay between pictures (seconds)", DialogFonts::SansBold(), kFontPixels, FL_ALIGN_RIGHT);
  m_lowColour = Label(2, 286, 417, 57, kLowColourWarning, DialogFonts::SansBold(), kSmallFontPixels,
                      FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
  m_lowColour->box(FL_FLAT_BOX);
  m_lowColour->color(FL_RED);
  m_lowColour->labelcolor(FL_BLACK);
  m_lowColour->hide();
}

void SettingsDialog::ShowModel() {
  m_delay->SetText(m_model.spnSpeed.Text());
  m_speed->value(m_model.TrackSpeed().Position());
  m_effects->value(m_model.TrackEffect().checked ? 1 : 0);
  m_captions->value(m_model.Captions().checked ? 1 : 0);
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
  m_actions.FormShow();
  const int screen = DefaultScreen(fl_display);
  position((DisplayWidth(fl_display, screen) - w()) / 2, (DisplayHeight(fl_display, screen) - h()) / 2);
  show();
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
  size_range(kWidth, outerHeight, kWidth, outerHeight);
  size(kWidth, outerHeight);
  m_lowColour->show();
}

void SettingsDialog::FitOuterHeight() {
  if (m_outerHeight == 0) return;
  constexpr int kFrameWaitMilliseconds = 500;
  const std::optional<FrameExtents> frame = WaitForFrameExtents(fl_display, fl_xid(this), kFrameWaitMilliseconds);
  if (!frame) return;
  const int inside = m_outerHeight - frame->top - frame->bottom;
  size_range(kWidth, inside, kWidth, inside);
  size(kWidth, inside);
}

void SettingsDialog::ShowError(const std::string& message) {
  fl_message_title("Error");
  fl_alert("%s", message.c_str());
}

void SettingsDialog::Close() {
  m_closed = true;
  hide();
  // However the dialog closes, the host gets its input back.
  if (m_hostWindow != 0) ReturnFocusTo(fl_display, m_hostWindow);
}

bool SettingsDialog::ClickFocusedButton() {
  Fl_Widget* focus = Fl::focus();
  if (focus == nullptr || focus == m_ok || focus->window() != this) return false;
  // Enter on a focused push button presses that button, as on the desktop.
  auto* button = dynamic_cast<Fl_Button*>(focus);
  if (button == nullptr || dynamic_cast<Fl_Check_Button*>(focus) != nullptr) return false;
  button->do_callback();
  return true;
}

int SettingsDialog::handle(int event) {
  if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
    if (!ClickFocusedButton()) m_ok->do_callback();
    return 1;
  }
  if (event == FL_SHOW || event == FL_FOCUS) m_actions.FormActivate();
  return Fl_Double_Window::handle(event);
}

}  // namespace dalvane::x11
