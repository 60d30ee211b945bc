#include "saver/win32/SettingsDialog.h"

#include <commctrl.h>

#include <string>

#include "saver/core/IniFile.h"
#include "saver/core/Settings.h"
#include "saver/win32/AboutBox.h"
#include "saver/win32/Launch.h"
#include "saver/win32/ShowWindowWin32.h"

namespace dalvane::win32 {
namespace {

constexpr const char* kClassName = "TCfgFrm";
constexpr const char* kCaption = "Dalvane Lite Settings";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr COLORREF kWarningRed = RGB(255, 0, 0);

void RegisterDialogClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  if (GetClassInfoA(instance, kClassName, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(1));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
}

}  // namespace

SettingsDialog::SettingsDialog(HINSTANCE instance, HWND host, HWND applicationWindow, DialogServices services)
    : m_instance(instance),
      m_host(host),
      m_services(services),
      m_glyphs(instance),
      m_warningBrush(CreateSolidBrush(kWarningRed)) {
  RegisterDialogClass(instance, &Procedure);
  const SIZE outer = OuterSize(kStyle, kExStyle, kSettingsClientWidth, kSettingsClientHeight);
  const POINT at = CentredOnScreen(outer);
  HWND owner = host != nullptr ? host : applicationWindow;
  CreateWindowExA(kExStyle, kClassName, kCaption, kStyle, at.x, at.y, outer.cx, outer.cy, owner, nullptr, instance,
                  this);
  if (m_hwnd == nullptr) return;
  CreateControls(m_hwnd, instance, kSettingsControls, m_fonts);
  SendMessageA(Control(kIdDelaySpin), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(kIdDelayEdit)), 0);
  SendMessageA(Control(kIdDelaySpin), UDM_SETRANGE32, core::DialogModel::kDelayMin, core::DialogModel::kDelayMax);
  SendMessageA(Control(kIdTrackSpeed), TBM_SETRANGEMIN, FALSE, core::DialogModel::kSpeedMin);
  SendMessageA(Control(kIdTrackSpeed), TBM_SETRANGEMAX, TRUE, core::DialogModel::kSpeedMax);
  ShowWindow(Control(kIdCaptions), SW_HIDE);
  ShowWindow(Control(kIdWarning), SW_HIDE);
  FromModel();
  // The host stays disabled while the dialog is open.
  if (m_host != nullptr) EnableWindow(m_host, FALSE);
}

void SettingsDialog::Show() {
  FormShow();
  ShowWindow(m_hwnd, SW_SHOW);
  SetForegroundWindow(m_hwnd);
  SetFocus(Control(kIdSave));
}

void SettingsDialog::FormShow() {
  m_services.live.testMode = false;
  HDC dc = GetDC(m_hwnd);
  const bool lowColour = GetDeviceCaps(dc, BITSPIXEL) == 8;
  ReleaseDC(m_hwnd, dc);
  if (!lowColour) return;
  // Taller for the warning, and still in the middle of the screen.
  RECT box;
  GetWindowRect(m_hwnd, &box);
  const SIZE outer{box.right - box.left, kSettingsLowColourOuterHeight};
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
  const LONG type = GetWindowLongA(focus, GWL_STYLE) & BS_TYPEMASK;
  const bool pushButton = lstrcmpiA(className, "Button") == 0 &&
                          (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
  return pushButton ? GetDlgCtrlID(focus) : kIdSave;
}

bool SettingsDialog::IsDialogMessageFor(MSG& message) {
  return m_hwnd != nullptr && IsDialogMessageA(m_hwnd, &message);
}

void SettingsDialog::FromModel() {
  const core::DialogModel& model = m_services.model;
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
  const BOOL enabled = m_services.model.SpeedControlsEnabled() ? TRUE : FALSE;
  for (ControlId id : {kIdTrackSpeed, kIdTrackLabel, kIdSlow, kIdFast}) EnableWindow(Control(id), enabled);
}

LRESULT SettingsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Control(kIdTrackSpeed) && !m_syncing) {
        m_services.model.SetTrackSpeed(static_cast<int>(SendMessageA(Control(kIdTrackSpeed), TBM_GETPOS, 0, 0)));
        SetWindowTextA(Control(kIdTrackLabel), m_services.model.TrackLabel().c_str());
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        m_services.model.FormActivate();
        ApplyEnabled();
      }
      return Default(message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == Control(kIdWarning)) {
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
      CloseDialog();
      return 0;
    case WM_DESTROY:
      DeleteObject(m_warningBrush);
      PostQuitMessage(0);
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

void SettingsDialog::OnCommand(int id, int notification) {
  core::DialogModel& model = m_services.model;
  switch (id) {
    case kIdSave: Save(); return;
    case kIdCancel: CloseDialog(); return;
    case kIdTest:
      m_services.live.testMode = true;
      m_services.show.Start(false);
      return;
    case kIdAbout: RunAboutBox(m_instance, m_hwnd); return;
    case kIdOrder: OpenDocument("OrderForm.rtf"); return;
    case kIdReadme: OpenDocument("Readme.doc"); return;
    case kIdWeb: OpenAddress(DALVANE_WEB_ADDRESS); return;
    case kIdTrackEffect:
      model.SetTrackEffect(SendMessageA(Control(kIdTrackEffect), BM_GETCHECK, 0, 0) == BST_CHECKED);
      ApplyEnabled();
      return;
    case kIdDelayEdit:
      if (notification == EN_CHANGE && !m_syncing) {
        char text[32] = {};
        GetWindowTextA(Control(kIdDelayEdit), text, sizeof text);
        model.spnSpeed.SetText(text);
      }
      return;
    default: return;
  }
}

void SettingsDialog::Save() {
  core::IniFile ini(m_services.store, std::string(core::kSettingsFileName));
  if (const std::optional<std::string> error = core::SaveSettings(m_services.model, ini)) {
    // The dialog stays open with the user's values.
    MessageBoxA(m_hwnd, (*error + ".").c_str(), kCaption, MB_OK | MB_ICONERROR);
    return;
  }
  CloseDialog();
}

void SettingsDialog::OpenDocument(const char* fileName) {
  const std::string& folder = m_services.model.imageDir;
  SetCurrentDirectoryA(folder.c_str());
  OpenInWordProcessor(folder + "\\" + fileName);
}

void SettingsDialog::CloseDialog() {
  if (m_host != nullptr) {
    EnableWindow(m_host, TRUE);
    SetForegroundWindow(m_host);
  }
  DestroyWindow(m_hwnd);
}

}  // namespace dalvane::win32
