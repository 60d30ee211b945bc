/*
 * Shows a modal page of Win32 controls built from the core's table and keeps them in step with a
 * page model. A control's notification goes through OnCommand to m_actions, which was given the
 * model and, as its frame, the page itself. After a click FromModel copies the model's state back
 * into the controls, with m_syncing set so that its own edit is not taken for typing. RunModal
 * fills and shows the window, then loops until Close sets m_closed; the window itself lives until
 * the page object is destroyed.
 */
#include "saver/win32/LibraryPage.h"

#include <string>
#include <vector>

#include "saver/core/library/ListableFolderCheck.h"
#include "saver/win32/BaseWindow.h"
#include "saver/win32/WindowClass.h"
#include "saver/win32/Controls.h"
#include "saver/win32/FolderChooser.h"
#include "saver/win32/GlyphButton.h"
#include "saver/win32/MessageBoxOverOwner.h"

namespace dalvane::win32 {
namespace {

using core::PageControl;
using core::PageControlId;
using core::PageControlKind;

constexpr const char* kClassName = "TLibraryPage";
constexpr const char* kChooserTitle = "Choose the folder of your pictures";
// Without WS_VISIBLE the window is created hidden, and RunModal shows it once the controls are
// filled.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// Window ids of the page's controls other than OK and Cancel: this plus
// their place in the table.
constexpr int kFirstControlId = 200;

// The user's profile folder, where "~" leads; either separator may follow it.
core::HomeFolder HomeFolder() {
  char profile[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);
  // A return of 0 means the variable is unset or empty. When the buffer is too small the call
  // returns the size it needs, terminator included: a 260-character path gives 261, more than the
  // 260 bytes here, and counts as no home folder.
  if (length == 0 || length >= sizeof profile) return {"", "\\/"};
  return {std::string(profile, length), "\\/"};
}

// Ids are worked out from the row, not stored, so creation, lookup and dispatch agree as long as
// they all come through here. The row at index 3 gets 203 unless it is OK or Cancel, which need
// the standard ids the dialog manager sends.
int WindowId(std::size_t index) {
  switch (core::kLibraryPageControls[index].kind) {
    case PageControlKind::OkButton: return IDOK;
    case PageControlKind::CancelButton: return IDCANCEL;
    default: return kFirstControlId + static_cast<int>(index);
  }
}

// The class and styles of each kind of control. A radio that follows
// another continues its group for the keyboard; every other control starts
// one, so arrow keys move only among the choices of one group.
ControlLayout Win32Layout(std::size_t index) {
  const PageControl& control = core::kLibraryPageControls[index];
  // The index test comes before the look back, since row 0 has no row before it. With a check box
  // in row 3 and radios in rows 4 to 6, row 4 gets the group and tab stop, and rows 5 and 6 get
  // neither.
  const bool continuesGroup = control.kind == PageControlKind::Radio && index > 0 &&
                              core::kLibraryPageControls[index - 1].kind == PageControlKind::Radio;
  const DWORD group = continuesGroup ? 0 : WS_GROUP | WS_TABSTOP;
  const char* className = "BUTTON";
  DWORD style = 0;
  switch (control.kind) {
    // A group box takes no input, so it starts a group but is no tab stop.
    case PageControlKind::Group: style = BS_GROUPBOX | WS_GROUP; break;
    case PageControlKind::Radio: style = BS_AUTORADIOBUTTON | group; break;
    case PageControlKind::CheckBox: style = BS_AUTOCHECKBOX | group; break;
    case PageControlKind::TextField:
      className = "EDIT";
      style = ES_AUTOHSCROLL | WS_BORDER | group;
      break;
    case PageControlKind::Button: style = BS_PUSHBUTTON | group; break;
    case PageControlKind::OkButton:
    // Owner-drawn buttons paint nothing themselves: each drawing request comes to the page as
    // WM_DRAWITEM and is passed to m_glyphs.
    case PageControlKind::CancelButton: style = BS_OWNERDRAW | group; break;
  }
  return {static_cast<ControlId>(WindowId(index)), className, control.text, style, control.left, control.top,
          control.width, control.height, FontKind::Dialog};
}

class LibraryPage final : public BaseWindow<LibraryPage>, public core::LibraryPageFrame {
 public:
  LibraryPage(HINSTANCE instance, HWND owner, core::TextStore& settingsFile, core::LibrarySettings& showSettings,
              core::DialogModel& dialog)
      : m_actions(m_model, *this, settingsFile, m_folders, showSettings, dialog, HomeFolder()),
        m_glyphs(instance) {
    RegisterWindowClass(instance, kClassName, &Procedure);
    const SIZE outer = OuterSize(kStyle, kExStyle, core::kLibraryPageWidth, core::kLibraryPageHeight);
    const POINT at = CentredOnScreen(outer);
    const std::string title(core::kLibraryPageTitle);
    CreateWindowExA(kExStyle, kClassName, title.c_str(), kStyle, at.x, at.y, outer.cx, outer.cy, owner, nullptr,
                    instance, this);
    // With no window there is nothing to put controls on; RunModal makes the same test and returns
    // at once.
    if (m_hwnd == nullptr) return;
    std::vector<ControlLayout> layout;
    for (std::size_t i = 0; i < std::size(core::kLibraryPageControls); ++i) layout.push_back(Win32Layout(i));
    CreateControls(m_hwnd, instance, layout, m_fonts);
  }
  ~LibraryPage() override {
    // Close only hides the window, so it is destroyed here, while the members its messages may
    // still reach are alive.
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  }
  LibraryPage(const LibraryPage&) = delete;
  LibraryPage& operator=(const LibraryPage&) = delete;

  void RunModal(HWND owner) {
    if (m_hwnd == nullptr) return;
    // PageShow comes first so that what it leaves in the model is already on the controls when the
    // window appears.
    m_actions.PageShow();
    FromModel();
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
    SetFocus(GetDlgItem(m_hwnd, IDOK));
    RunModalLoop(m_hwnd, owner, m_closed);
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
      case WM_DRAWITEM:
        return m_glyphs.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
      case DM_GETDEFID:
        // The dialog manager presses this button on Enter.
        return MAKELRESULT(DefaultButton(), DC_HASDEFID);
      case WM_CLOSE:
        // The close box counts as Cancel. The message is not passed on, because the system's
        // default handling would destroy the window.
        m_actions.CancelClick();
        return 0;
      default:
        return Default(message, wParam, lParam);
    }
  }

  // core::LibraryPageFrame
  core::FolderChoice ChooseFolder(const std::string& startFolder) override {
    return win32::ChooseFolder(m_hwnd, startFolder, kChooserTitle);
  }
  void ShowError(const std::string& message) override {
    // The page stays open with the user's choices; the box comes up over it.
    MessageBoxOverOwner(m_hwnd, message.c_str(), "Error", MB_OK | MB_ICONERROR);
  }
  void Close() override {
    // The window is only hidden because Close can be called from inside a click; OnCommand still
    // reads m_closed when that click returns.
    m_closed = true;
    ShowWindow(m_hwnd, SW_HIDE);
  }

 private:
  // The one place commands are dispatched: Enter and Esc arrive as the OK
  // (IDOK) and Cancel (IDCANCEL) commands.
  void OnCommand(int id, int notification) {
    for (std::size_t i = 0; i < std::size(core::kLibraryPageControls); ++i) {
      if (WindowId(i) != id) continue;
      const PageControl& control = core::kLibraryPageControls[i];
      if (control.kind == PageControlKind::TextField) {
        // EN_CHANGE also arrives when FromModel sets the text, and m_syncing keeps that echo from
        // being reported as typing.
        if (notification == EN_CHANGE && !m_syncing) m_actions.FolderTyped(WindowText(control.id));
        return;
      }
      if (notification != BN_CLICKED) return;
      m_actions.Clicked(control.id);
      // One click may change the state of several controls, so all are refreshed, unless the click
      // closed the page.
      if (!m_closed) FromModel();
      return;
    }
  }

  HWND Control(PageControlId id) const {
    for (std::size_t i = 0; i < std::size(core::kLibraryPageControls); ++i) {
      if (core::kLibraryPageControls[i].id == id) return GetDlgItem(m_hwnd, WindowId(i));
    }
    return nullptr;
  }

  std::string WindowText(PageControlId id) const {
    HWND control = Control(id);
    // The extra character is room for the terminator GetWindowTextA writes. A text of 7 characters
    // gets a buffer of 8, and the count returned, 7, cuts the terminator off again.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  void FromModel() {
    // SetWindowTextA sends EN_CHANGE before it returns, so the flag must be set around the whole
    // update.
    m_syncing = true;
    for (const PageControl& control : core::kLibraryPageControls) {
      const core::PageControlState state = m_model.State(control.id);
      HWND window = Control(control.id);
      if (control.kind == PageControlKind::Radio || control.kind == PageControlKind::CheckBox) {
        SendMessageA(window, BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      EnableWindow(window, state.enabled ? TRUE : FALSE);
    }
    // Only a changed text is put back, so the caret stays where the user typed.
    if (WindowText(PageControlId::FolderText) != m_model.FolderText()) {
      SetWindowTextA(Control(PageControlId::FolderText), m_model.FolderText().c_str());
    }
    m_syncing = false;
  }

  int DefaultButton() const {
    // As in a dialog, the focused push button is the default one; with the
    // focus anywhere else, OK is.
    HWND focus = GetFocus();
    if (focus == nullptr || GetParent(focus) != m_hwnd) return IDOK;
    char className[16] = {};
    GetClassNameA(focus, className, sizeof className);
    // The low style bits name a button type only for the Button class, which is why the class is
    // compared as well. A focused radio or check box fails the type test, so Enter means OK there.
    const LONG type = GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK;
    const bool pushButton = lstrcmpiA(className, "Button") == 0 &&
                            (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
    return pushButton ? GetDlgCtrlID(focus) : IDOK;
  }

  // Members are built in the order declared, so the model and the folder check must stay above
  // m_actions, whose constructor is handed both.
  core::LibraryPageModel m_model;
  core::ListableFolderCheck m_folders;
  core::LibraryPageActions m_actions;
  // The destructor's body destroys the window before any member goes, so the fonts outlast the
  // controls using them.
  FontSet m_fonts;
  GlyphButtons m_glyphs;
  bool m_closed = false;
  bool m_syncing = false;
};

}  // namespace

void RunLibraryPage(HINSTANCE instance, HWND owner, core::TextStore& settingsFile,
                    core::LibrarySettings& showSettings, core::DialogModel& dialog) {
  LibraryPage page(instance, owner, settingsFile, showSettings, dialog);
  page.RunModal(owner);
}

}  // namespace dalvane::win32
