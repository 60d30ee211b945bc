/*
 * Puts the settings dialog on the screen as Win32 controls and carries values both ways between
 * them and the dialog model. The constructor joins the core's layout with kWin32Controls, creates
 * the window hidden and fills it; Show then reveals it. Messages enter at HandleMessage: button
 * commands go to m_actions, while the track bar, the effect box and the delay's edit write to the
 * model. FromModel writes the model back with m_syncing set, so that its own changes are not read
 * as the user's. Close gives the host its input back before destroying the window, and WM_DESTROY
 * then posts the quit message.
 */
#include "saver/win32/SettingsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "saver/core/dialog/DialogLayout.h"
#include "saver/win32/AboutBox.h"
#include "saver/win32/LibraryPage.h"
#include "saver/win32/MessageBoxOverOwner.h"
#include "saver/win32/WindowClass.h"

namespace dalvane::win32 {
namespace {

constexpr const char* kClassName = "TCfgFrm";
constexpr const char* kCaption = "Dalvane Lite Settings";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr COLORREF kWarningRed = RGB(255, 0, 0);

// Each control of the core's table as a Win32 control, in the table's order.
struct Win32Control {
  // Only the Win32 side is kept here; text, place and font come from core::PlaceOf when
  // SettingsControls joins the two.
  core::DialogControl control;
  ControlId id;
  const char* className;
  DWORD style;
};
using core::DialogControl;
constexpr Win32Control kWin32Controls[] = {
    {DialogControl::Save, kIdSave, "BUTTON", BS_OWNERDRAW | WS_TABSTOP},
    {DialogControl::Cancel, kIdCancel, "BUTTON", BS_OWNERDRAW | WS_TABSTOP},
    {DialogControl::Test, kIdTest, "BUTTON", BS_OWNERDRAW | WS_TABSTOP},
    {DialogControl::Delay, kIdDelayEdit, "EDIT", ES_NUMBER | WS_BORDER | WS_TABSTOP},
    {DialogControl::Group, kIdGroup, "BUTTON", BS_GROUPBOX},
    {DialogControl::TrackSpeed, kIdTrackSpeed, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP},
    {DialogControl::TrackEffect, kIdTrackEffect, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {DialogControl::TrackLabel, kIdTrackLabel, "STATIC", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX},
    {DialogControl::Slow, kIdSlow, "STATIC", SS_LEFT},
    {DialogControl::Fast, kIdFast, "STATIC", SS_LEFT},
    {DialogControl::EffectsNote, kIdEffectsNote, "STATIC", SS_LEFT},
    {DialogControl::About, kIdAbout, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {DialogControl::Captions, kIdCaptions, "BUTTON", BS_AUTOCHECKBOX},
    {DialogControl::OrderForm, kIdOrder, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {DialogControl::Readme, kIdReadme, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {DialogControl::MyPictures, kIdMyPictures, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {DialogControl::Web, kIdWeb, "BUTTON", BS_OWNERDRAW | WS_TABSTOP},
    {DialogControl::DelayLabel, kIdDelayLabel, "STATIC", SS_RIGHT},
    {DialogControl::LowColourWarning, kIdWarning, "STATIC", SS_LEFT},
};
// This compares the number of rows, not which controls they name, so a control added to the core's
// layout needs its own row here too.
static_assert(std::size(kWin32Controls) == std::size(core::kSettingsLayout), "one Win32 control a row of the table");

constexpr FontKind FontKindOf(core::DialogFont font) {
  switch (font) {
    case core::DialogFont::SystemBold11: return FontKind::SystemBold11;
    case core::DialogFont::ArialBold11: return FontKind::ArialBold11;
    case core::DialogFont::Arial11: return FontKind::Arial11;
    case core::DialogFont::ArialBold12: return FontKind::ArialBold12Blue;
    // The dialog font shares the return below the switch. With no default label, a compiler can
    // warn when a font is added without a case.
    case core::DialogFont::Dialog: break;
  }
  return FontKind::Dialog;
}

const Win32Control& Win32ControlOf(DialogControl control) {
  // A control with no row gets the first one, Save's, so the result is a valid reference in every
  // case.
  for (const Win32Control& win32 : kWin32Controls) {
    if (win32.control == control) return win32;
  }
  return kWin32Controls[0];
}

// The core's table in Win32's words, made in the core's tab order, which is
// the z-order the dialog manager's Tab follows, then the rest; the delay's
// edit gets its up-down arrows right after it.
std::vector<ControlLayout> SettingsControls() {
  // The pointers lead into the constant table, which outlives this call.
  std::vector<const Win32Control*> order;
  for (const DialogControl control : core::kSettingsTabOrder) order.push_back(&Win32ControlOf(control));
  for (const Win32Control& win32 : kWin32Controls) {
    // Adds what the tab order left out, in table order. If the tab order held just Save and Delay,
    // Cancel would come third and Test fourth.
    if (std::find(std::begin(core::kSettingsTabOrder), std::end(core::kSettingsTabOrder), win32.control) ==
        std::end(core::kSettingsTabOrder)) {
      order.push_back(&win32);
    }
  }
  std::vector<ControlLayout> controls;
  for (const Win32Control* control : order) {
    const Win32Control& win32 = *control;
    const core::ControlPlace& place = core::PlaceOf(win32.control);
    controls.push_back({win32.id, win32.className, place.text, win32.style, place.box.left, place.box.top,
                        place.box.Width(), place.box.Height(), FontKindOf(place.font), place.fitsText});
    if (win32.control == DialogControl::Delay) {
      // The size is zero because the arrows are placed against the edit once the constructor makes
      // it their buddy. UDS_SETBUDDYINT writes their value into the edit as text, and
      // UDS_NOTHOUSANDS keeps a thousand as 1000, without a separator.
      controls.push_back({kIdDelaySpin, "msctls_updown32", "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS |
                          UDS_NOTHOUSANDS, 0, 0, 0, 0, FontKind::Dialog});
    }
  }
  return controls;
}

}  // namespace

SettingsDialog::SettingsDialog(HINSTANCE instance, HWND host, HWND applicationWindow, DialogServices services)
    : m_instance(instance),
      m_host(host),
      m_model(services.model),
      m_actions(services.model, services.live, *this, services.launcher, services.settingsFile, DALVANE_WEB_ADDRESS),
      m_startTestShow(std::move(services.startTestShow)),
      m_settingsFile(services.settingsFile),
      m_library(services.library),
      m_glyphs(instance),
      m_warningBrush(CreateSolidBrush(kWarningRed)) {
  RegisterWindowClass(instance, kClassName, &Procedure);
  const SIZE outer = OuterSize(kStyle, kExStyle, core::kSettingsClientWidth, core::kSettingsClientHeight);
  const POINT at = CentredOnScreen(outer);
  // The host, when there is one, takes precedence over the application window as owner.
  HWND owner = host != nullptr ? host : applicationWindow;
  CreateWindowExA(kExStyle, kClassName, kCaption, kStyle, at.x, at.y, outer.cx, outer.cy, owner, nullptr, instance,
                  this);
  // Returning here also leaves the host enabled, as there is no dialog whose closing would enable
  // it again.
  if (m_hwnd == nullptr) return;
  CreateControls(m_hwnd, instance, SettingsControls(), m_fonts);
  // The style does not ask for an automatic buddy, so the edit is named here; both controls must
  // exist by now.
  SendMessageA(Control(kIdDelaySpin), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(kIdDelayEdit)), 0);
  SendMessageA(Control(kIdDelaySpin), UDM_SETRANGE32, core::DialogModel::kDelayMin, core::DialogModel::kDelayMax);
  // The minimum is set without a redraw and the maximum with one, so the bar is redrawn once for
  // the pair.
  SendMessageA(Control(kIdTrackSpeed), TBM_SETRANGEMIN, FALSE, core::DialogModel::kSpeedMin);
  SendMessageA(Control(kIdTrackSpeed), TBM_SETRANGEMAX, TRUE, core::DialogModel::kSpeedMax);
  // The keys' steps are the core track bar's: an arrow one, a page a tenth of the range.
  SendMessageA(Control(kIdTrackSpeed), TBM_SETLINESIZE, 0, 1);
  SendMessageA(Control(kIdTrackSpeed), TBM_SETPAGESIZE, 0, m_model.TrackSpeed().PageSize());
  // Both controls are created with the rest and then hidden; ShowLowColourWarning brings the
  // warning back.
  ShowWindow(Control(kIdCaptions), SW_HIDE);
  ShowWindow(Control(kIdWarning), SW_HIDE);
  // This follows the range messages because a track bar clamps a new position to the range it has
  // at that moment.
  FromModel();
  // The host stays disabled while the dialog is open.
  if (m_host != nullptr) EnableWindow(m_host, FALSE);
}

void SettingsDialog::Show() {
  // Runs while the window is still hidden, so changes it makes to the dialog are not seen
  // happening.
  m_actions.FormShow();
  ShowWindow(m_hwnd, SW_SHOW);
  SetForegroundWindow(m_hwnd);
  SetFocus(Control(kIdSave));
}

bool SettingsDialog::IsEightBitDisplay() const {
  HDC dc = GetDC(m_hwnd);
  // True for 256 colours exactly; a display with 16, 24 or 32 bits a pixel gives false.
  const bool eightBit = GetDeviceCaps(dc, BITSPIXEL) == 8;
  ReleaseDC(m_hwnd, dc);
  return eightBit;
}

void SettingsDialog::ShowLowColourWarning(int outerHeight) {
  // Taller for the warning, and still in the middle of the screen.
  RECT box;
  GetWindowRect(m_hwnd, &box);
  // The height given is that of the whole window, frame and caption included, and the width is
  // kept. A centred window 400 high that grows to 460 has its top edge moved up by about 30
  // pixels.
  const SIZE outer{box.right - box.left, outerHeight};
  const POINT at = CentredOnScreen(outer);
  SetWindowPos(m_hwnd, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(Control(kIdWarning), SW_SHOW);
}

int SettingsDialog::DefaultButton() const {
  // As in a dialog, the focused push button is the default one; with the
  // focus anywhere else, Save Settings is.
  HWND focus = GetFocus();
  if (focus == nullptr || GetParent(focus) != m_hwnd) return kIdSave;
  char className[16] = {};
  GetClassNameA(focus, className, sizeof className);
  // The type bits mean something else in other window classes, so the class name is checked too.
  // In the delay's edit or on the effect check box, Enter therefore saves.
  const LONG type = GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK;
  const bool pushButton = lstrcmpiA(className, "Button") == 0 &&
                          (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
  return pushButton ? GetDlgCtrlID(focus) : kIdSave;
}

void SettingsDialog::ShowError(const std::string& message) {
  // The dialog stays open with the user's values.
  MessageBoxOverOwner(m_hwnd, message.c_str(), kCaption, MB_OK | MB_ICONERROR);
}

void SettingsDialog::ShowAboutBox() { RunAboutBox(m_instance, m_hwnd); }

void SettingsDialog::ShowLibraryPage() {
  RunLibraryPage(m_instance, m_hwnd, m_settingsFile, m_library, m_model);
}

void SettingsDialog::Close() {
  // However the dialog closes, the host gets its input back.
  if (m_host != nullptr) {
    // The host must be enabled before the dialog is destroyed: a disabled window cannot be
    // activated, and Windows would hand the activation to some other window.
    EnableWindow(m_host, TRUE);
    SetForegroundWindow(m_host);
  }
  // Sends WM_DESTROY to HandleMessage before returning, which frees the brush and posts the quit
  // message.
  DestroyWindow(m_hwnd);
}

// Gives this ordinary window a dialog's keyboard: Tab, arrows, Enter and Esc. True means the
// message has been dealt with and must not be translated or dispatched again.
bool SettingsDialog::IsDialogMessageFor(MSG& message) {
  return m_hwnd != nullptr && IsDialogMessageA(m_hwnd, &message);
}

void SettingsDialog::FromModel() {
  const core::DialogModel& model = m_model;
  // Setting the edit's text sends EN_CHANGE before the call returns; with the flag set, OnCommand
  // does not write that text back into the model.
  m_syncing = true;
  SetWindowTextA(Control(kIdDelayEdit), model.spnSpeed.Text().c_str());
  SendMessageA(Control(kIdTrackSpeed), TBM_SETPOS, TRUE, model.TrackSpeed().Position());
  SetWindowTextA(Control(kIdTrackLabel), model.TrackLabel().c_str());
  SendMessageA(Control(kIdTrackEffect), BM_SETCHECK, model.TrackEffect().checked ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageA(Control(kIdCaptions), BM_SETCHECK, model.Captions().checked ? BST_CHECKED : BST_UNCHECKED, 0);
  m_syncing = false;
  ApplyEnabled();
}

void SettingsDialog::ApplyEnabled() {
  const BOOL enabled = m_model.SpeedControlsEnabled() ? TRUE : FALSE;
  // The effect check box is not among these, so the user can still reach it while the speed
  // controls are disabled.
  for (ControlId id : {kIdTrackSpeed, kIdTrackLabel, kIdSlow, kIdFast}) EnableWindow(Control(id), enabled);
}

LRESULT SettingsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Control(kIdTrackSpeed) && !m_syncing) {
        // The position is asked of the bar because the message carries it only while the thumb is
        // dragged or dropped, not for arrow or page keys. Just the label is rewritten, which
        // leaves the thumb alone during a drag.
        m_model.SetTrackSpeed(static_cast<int>(SendMessageA(Control(kIdTrackSpeed), TBM_GETPOS, 0, 0)));
        SetWindowTextA(Control(kIdTrackLabel), m_model.TrackLabel().c_str());
      }
      return 0;
    case WM_ACTIVATE:
      // Runs at each activation, so also when the user comes back from another window, and the
      // enabled states are then taken from the model afresh.
      if (LOWORD(wParam) != WA_INACTIVE) {
        m_actions.FormActivate();
        ApplyEnabled();
      }
      return Default(message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == Control(kIdWarning)) {
        // The background colour fills behind the letters and the returned brush fills the rest of
        // the control, so both must be the same red.
        SetBkColor(reinterpret_cast<HDC>(wParam), kWarningRed);
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(m_warningBrush);
      }
      return Default(message, wParam, lParam);
    case WM_DRAWITEM:
      return m_glyphs.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case DM_GETDEFID:
      // The dialog manager presses this button on Enter.
      return MAKELRESULT(DefaultButton(), DC_HASDEFID);
    case WM_CLOSE:
      // The close box takes the same path as the Cancel button; default handling would destroy the
      // window without going through Close.
      m_actions.CancelClick();
      return 0;
    case WM_DESTROY:
      // Windows does not free a brush returned for WM_CTLCOLORSTATIC, so the dialog deletes its
      // own.
      DeleteObject(m_warningBrush);
      PostQuitMessage(0);
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

// The one place commands are dispatched: one action per button. Enter and
// Esc arrive as the Save (IDOK) and Cancel (IDCANCEL) commands.
void SettingsDialog::OnCommand(int id, int notification) {
  switch (id) {
    case kIdSave: m_actions.SaveClick(); return;
    case kIdCancel: m_actions.CancelClick(); return;
    case kIdTest: m_actions.TestClick(); return;
    case kIdAbout: m_actions.AboutClick(); return;
    case kIdOrder: m_actions.OrderFormClick(); return;
    case kIdReadme: m_actions.ReadmeClick(); return;
    case kIdMyPictures: m_actions.MyPicturesClick(); return;
    case kIdWeb: m_actions.WebClick(); return;
    case kIdTrackEffect:
      // An automatic check box has already changed its mark when the click is reported, so the
      // state read here is the new one.
      m_model.SetTrackEffect(SendMessageA(Control(kIdTrackEffect), BM_GETCHECK, 0, 0) == BST_CHECKED);
      ApplyEnabled();
      return;
    case kIdDelayEdit:
      // The up-down arrows change the delay by writing into this edit, so their steps reach the
      // model by this path as well as typed digits.
      if (notification == EN_CHANGE && !m_syncing) {
        char text[32] = {};
        // At most 31 characters are taken, the last byte being kept for the terminator.
        GetWindowTextA(Control(kIdDelayEdit), text, sizeof text);
        m_model.spnSpeed.SetText(text);
      } else if (notification == EN_KILLFOCUS) {
        // Leaving the box shows the delay a save would write.
        m_actions.DelayLostFocus();
        FromModel();
      }
      return;
    default: return;
  }
}

}  // namespace dalvane::win32
