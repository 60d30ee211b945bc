#include "saver/x11/LibraryPage.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include "saver/x11/DialogWindowHints.h"
#include "saver/posix/Environment.h"
#include "saver/x11/HostFocus.h"
#include "saver/x11/MessageBox.h"
#include "saver/x11/MnemonicLabel.h"

namespace dalvane::x11 {
namespace {

using core::PageControl;
using core::PageControlKind;

constexpr int kFontPixels = 12;
constexpr const char* kChooserTitle = "Choose the folder of your pictures";

// Shared edges count as inside, so a control may touch the border of its group.
bool Inside(const PageControl& inner, const PageControl& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

GlyphButton* KindButton(const PageControl& control, resources::Glyph glyph) {
  return new GlyphButton(control.left, control.top, control.width, control.height, control.text,
                         GlyphPicture(resources::GlyphImage(glyph)), nullptr, 4);
}

}  // namespace

LibraryPage::LibraryPage(core::TextStore& settingsFile, core::LibrarySettings& showSettings,
                         core::DialogModel& dialog)
    : Fl_Double_Window(core::kLibraryPageWidth, core::kLibraryPageHeight),
      m_actions(m_model, *this, settingsFile, m_folders, showSettings, dialog,
                {posix::ProcessEnvironment()("HOME").value_or(""), "/"}) {
  copy_label(std::string(core::kLibraryPageTitle).c_str());
  Build();
  end();
  size_range(w(), h(), w(), h());
  set_modal();
  // The close box and Esc.
  callback([](Fl_Widget*, void* self) { static_cast<LibraryPage*>(self)->m_actions.CancelClick(); }, this);
}

void LibraryPage::Build() {
  // A group holds the controls after it that lie within it.
  Fl_Group* group = nullptr;
  const PageControl* groupBox = nullptr;
  for (const PageControl& control : core::kLibraryPageControls) {
    if (group != nullptr && !Inside(control, *groupBox)) {
      group->end();
      group = nullptr;
    }
    Fl_Widget* widget = Make(control);
    widget->labelfont(DialogFonts::SansBold());
    widget->labelsize(kFontPixels);
    UseMnemonicLabel(*widget);
    if (control.kind == PageControlKind::Group) {
      group = static_cast<Fl_Group*>(widget);
      groupBox = &control;
    }
    m_widgets.emplace_back(control.id, widget);
  }
  if (group != nullptr) group->end();
}

Fl_Widget* LibraryPage::Make(const PageControl& control) {
  const int x = control.left, y = control.top, w = control.width, h = control.height;
  Fl_Widget* widget = nullptr;
  switch (control.kind) {
    case PageControlKind::Group: return new GroupBox(x, y, w, h, control.text);
    case PageControlKind::Radio: {
      auto* radio = new Fl_Round_Button(x, y, w, h, control.text);
      // FLTK clears the other radio buttons of the same parent, so the box that holds them decides
      // which ones exclude each other.
      radio->type(FL_RADIO_BUTTON);
      widget = radio;
      break;
    }
    case PageControlKind::CheckBox: widget = new Fl_Check_Button(x, y, w, h, control.text); break;
    case PageControlKind::TextField:
      m_folderText = new Fl_Input(x, y, w, h);
      m_folderText->textfont(DialogFonts::SansBold());
      m_folderText->textsize(kFontPixels);
      m_folderText->when(FL_WHEN_CHANGED);
      m_folderText->callback(
          [](Fl_Widget* input, void* self) {
            static_cast<LibraryPage*>(self)->m_actions.FolderTyped(static_cast<Fl_Input*>(input)->value());
          },
          this);
      return m_folderText;
    case PageControlKind::Button: widget = new Fl_Button(x, y, w, h, control.text); break;
    case PageControlKind::OkButton: widget = m_ok = KindButton(control, resources::Glyph::Ok); break;
    case PageControlKind::CancelButton: widget = KindButton(control, resources::Glyph::Cancel); break;
  }
  // Group boxes and the text field have returned above, so OnClick() serves only the buttons.
  widget->callback(&LibraryPage::OnClick, this);
  return widget;
}

void LibraryPage::OnClick(Fl_Widget* widget, void* self) {
  auto* page = static_cast<LibraryPage*>(self);
  for (const auto& [id, shown] : page->m_widgets) {
    if (shown != widget) continue;
    page->m_actions.Clicked(id);
    page->ShowModel();
    return;
  }
}

void LibraryPage::ShowModel() {
  for (const auto& [id, widget] : m_widgets) {
    const core::PageControlState state = m_model.State(id);
    // Radio buttons and check boxes have a type other than FL_NORMAL_BUTTON; push buttons are
    // skipped, as they show no checked state.
    if (auto* button = dynamic_cast<Fl_Button*>(widget); button != nullptr && button->type() != FL_NORMAL_BUTTON) {
      button->value(state.checked ? 1 : 0);
    }
    if (state.enabled) {
      widget->activate();
    } else {
      widget->deactivate();
    }
  }
  // Only a changed text is put back, so the cursor stays where the user typed.
  if (m_model.FolderText() != m_folderText->value()) m_folderText->value(m_model.FolderText().c_str());
  redraw();
}

void LibraryPage::RunModal(Window owner) {
  m_closed = false;
  m_actions.PageShow();
  ShowModel();
  const int screen = DefaultScreen(fl_display);
  position((DisplayWidth(fl_display, screen) - w()) / 2, (DisplayHeight(fl_display, screen) - h()) / 2);
  show();
  // Must follow show(), which creates the X window, and precede MarkAsToolDialog(), which reads
  // the window's states and writes them back, modal included, when it maps the window anew.
  if (owner != 0) MakeTransientAndModal(fl_display, fl_xid(this), owner);
  MarkAsToolDialog(fl_display, fl_xid(this));
  wait_for_expose();
  // X refuses the focus to a window that is not viewable, so it is asked for only after the wait
  // for exposure.
  TakeFocus(fl_display, fl_xid(this));
  Fl::focus(m_ok);
  while (!m_closed && Fl::wait() >= 0) {
  }
  if (owner != 0) TakeFocus(fl_display, owner);
}

// Cancelling, a failed chooser and an empty name all return a default FolderChoice, so the caller
// cannot tell them apart.
core::FolderChoice LibraryPage::ChooseFolder(const std::string& startFolder) {
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  chooser.title(kChooserTitle);
  // Without a folder yet, the home folder: GTK's chooser would otherwise
  // open on recently used files, which a folder chooser cannot take.
  const std::string start = startFolder.empty() ? posix::ProcessEnvironment()("HOME").value_or("") : startFolder;
  if (!start.empty()) chooser.directory(start.c_str());
  // 0: a folder was chosen; 1: cancelled; -1: the chooser failed.
  if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') return {};
  return {core::FolderChoice::Result::Chosen, chooser.filename()};
}

void LibraryPage::ShowError(const std::string& message) { ShowMessageOver(*this, "Error", message); }

void LibraryPage::Close() {
  // Hiding the window alone would not end the loop in RunModal(), which tests this flag.
  m_closed = true;
  hide();
}

int LibraryPage::handle(int event) {
  if (event == FL_SHORTCUT && IsEnterKey(Fl::event_key())) {
    PressForEnter(*this, *m_ok);
    return 1;
  }
  return Fl_Double_Window::handle(event);
}

}  // namespace dalvane::x11
