/*
 * Carries out the start-up operations on Windows: it finds the folders, opens the password
 * library, makes the windows and runs the message loop. The host window and the hidden application
 * window are stored first and then handed to the show window and the settings dialog. Both of
 * these work on the one session, which holds the settings and decides whether the show is the main
 * form. The preview goes its own way, with a settings store that lives only for that call.
 */
#include "saver/win32/Win32Program.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>

#include <span>
#include <string>

#include "saver/core/pictures/FilePictureSource.h"
#include "saver/core/library/LibraryPreview.h"
#include "saver/win32/DirectoryWatcher.h"
#include "saver/win32/Preview.h"
#include "saver/win32/SettingsDialog.h"
#include "saver/win32/ShowWindowWin32.h"

namespace dalvane::win32 {
namespace {

constexpr const char* kApplicationClass = "TApplication";
constexpr const char* kDefaultTitle = "Dalvane Lite";

// The closing picture, kept in the program as "MyJpeg" of type "JPEG".
// Resources of the program's own module stay mapped while it runs.
std::span<const std::uint8_t> ClosingPictureResource(HINSTANCE instance) {
  // Each step that fails ends in an empty span, so the caller sees no picture instead of an error.
  HRSRC found = FindResourceA(instance, "MyJpeg", "JPEG");
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(instance, found)};
}

// A window handle from its 32 bits on the command line: handles are
// sign-extended to the pointer's width.
HWND WindowFromId(core::WindowId id) {
  // The signed 32-bit step does the extension: on 64-bit Windows 0xFFFF0012 becomes
  // 0xFFFFFFFFFFFF0012, while 0x00010012 keeps its value.
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(id)));
}

// An empty path stands for "no such folder", and the callers test for it.
std::filesystem::path FolderOrEmpty(const char* text, std::size_t length) {
  return length == 0 ? std::filesystem::path() : std::filesystem::path(std::string(text, length));
}

SettingsPaths FindSettingsPaths() {
  char appData[MAX_PATH] = {};
  std::filesystem::path userFolder;
  if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    userFolder = FolderOrEmpty(appData, std::strlen(appData));
  }
  char windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
  // When the buffer is too small the call returns the size it needs, not a length written. A
  // result of MAX_PATH or more is therefore treated as no folder, as is the 0 of a failure.
  const std::filesystem::path windowsFolder = FolderOrEmpty(windows, length < MAX_PATH ? length : 0);
  SettingsPaths paths = SettingsPathsIn(userFolder, windowsFolder);
  // Without a per-user folder the legacy file is the only one.
  if (userFolder.empty()) paths.perUser = paths.legacy;
  return paths;
}

// Where the installer put the pictures.
std::string FindPicturesFolder() {
  char programFiles[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles))) {
    return InstalledPicturesFolder("");
  }
  return InstalledPicturesFolder(programFiles);
}

// "%LOCALAPPDATA%\Dalvane", where the photo library keeps its rounds.
std::optional<std::filesystem::path> FindStateFolder() {
  char localAppData[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData))) {
    return std::nullopt;
  }
  const std::filesystem::path folder = FolderOrEmpty(localAppData, std::strlen(localAppData));
  // An empty answer counts as a failure too; otherwise the result would be the relative path
  // "Dalvane" in whatever directory is current.
  if (folder.empty()) return std::nullopt;
  return folder / "Dalvane";
}

}  // namespace

// The session gets what depends on the platform here: the closing picture, the path separator, the
// state folder if there is one, and a factory for directory watchers.
Win32Program::Win32Program(HINSTANCE instance)
    : m_instance(instance),
      m_session({std::make_unique<core::FilePictureSource>(ClosingPictureResource(instance)), '\\', FindStateFolder(),
                 [] { return std::make_shared<DirectoryWatcher>(); }}) {}

// The dialog goes first, because its callback and services refer to the show window and the
// session. The application window goes last, since destroying an owner also destroys the windows
// it owns.
Win32Program::~Win32Program() {
  m_settingsDialog.reset();
  m_showWindow.reset();
  if (m_applicationWindow != nullptr) DestroyWindow(m_applicationWindow);
}

void Win32Program::CaptureHostWindow() {
  // Must run before the two Create functions, which pass m_hostWindow on to the windows they make.
  m_hostWindow = GetForegroundWindow();
  // With nothing in the foreground some systems name the desktop itself,
  // which must never be disabled or handed the focus.
  if (m_hostWindow == GetDesktopWindow()) m_hostWindow = nullptr;
}

// Tells a missing library from a library without the function. The library stays loaded
// afterwards, until ClosePasswordProvider, so that ChangePassword can use it.
core::PasswordProviderState Win32Program::OpenPasswordProvider() {
  m_passwordLibrary = std::make_unique<SystemLibrary>("MPR.DLL");
  if (!m_passwordLibrary->Loaded()) return core::PasswordProviderState::NotLoaded;
  using ChangeFunction = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
  return m_passwordLibrary->Find<ChangeFunction>("PwdChangePasswordA") != nullptr
             ? core::PasswordProviderState::Ready
             : core::PasswordProviderState::NoFunction;
}

void Win32Program::ChangePassword(std::string_view keyName, core::WindowId ownerWindow) {
  using ChangeFunction = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
  // Valid only after OpenPasswordProvider returned Ready: neither the library nor the function
  // pointer is checked again.
  const auto change = m_passwordLibrary->Find<ChangeFunction>("PwdChangePasswordA");
  // A string_view need not end in a NUL, which the API requires, so the key is copied.
  const std::string key(keyName);
  change(key.c_str(), WindowFromId(ownerWindow), 0, nullptr);
}

void Win32Program::InitialiseApplication() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  // The hidden application window, which would carry the taskbar button.
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = m_instance;
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassA(&windowClass);
  // Without WS_VISIBLE and with zero size the window exists but is not seen; its handle serves as
  // owner and as holder of the title.
  m_applicationWindow = CreateWindowExA(0, kApplicationClass, kDefaultTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        0, 0, 0, 0, nullptr, nullptr, m_instance, nullptr);
}

void Win32Program::HideTaskbarButton() {
  if (m_applicationWindow == nullptr) return;
  const LONG style = GetWindowLongA(m_applicationWindow, GWL_EXSTYLE);
  // The tool window style keeps a window off the taskbar; the other extended style bits are
  // preserved.
  SetWindowLongA(m_applicationWindow, GWL_EXSTYLE, style | WS_EX_TOOLWINDOW);
}

void Win32Program::RunPreview(core::WindowId hostWindow) {
  const SettingsPaths paths = FindSettingsPaths();
  FallbackTextStore settingsFile(paths.perUser, paths.legacy);
  // The callback borrows settingsFile, a local, and so may be called only until this function
  // returns.
  m_exitStatus = win32::RunPreview(m_instance, WindowFromId(hostWindow), [&](int width, int height) {
    return core::LibraryPreviewPicture(settingsFile, {width, height});
  });
}

void Win32Program::SetApplicationTitle(std::string_view title) {
  if (m_applicationWindow != nullptr) SetWindowTextA(m_applicationWindow, std::string(title).c_str());
}

// The order matters: the password dialog needs the handle of a window that exists, and the window
// is attached only once the session has its show.
void Win32Program::CreateSlideShowForm(core::FormRole role) {
  m_showWindow = std::make_unique<ShowWindowWin32>(m_instance, m_hostWindow, m_applicationWindow);
  m_password.SetOwner(m_showWindow->Handle());
  m_session.CreateShow(*m_showWindow, *m_showWindow, m_password, role);
  m_showWindow->Attach(m_session);
}

void Win32Program::CreateSettingsDialog(core::FormRole role) {
  const SettingsPaths paths = FindSettingsPaths();
  // Kept as a member because the dialog holds a reference to it.
  m_settingsFile = std::make_unique<FallbackTextStore>(paths.perUser, paths.legacy);
  // Loading comes before the role check, so the settings are there even when no dialog is made.
  m_session.LoadSettings(*m_settingsFile, FindPicturesFolder());
  // A hidden dialog only holds the settings; its window is never made.
  if (role == core::FormRole::Hidden) return;
  m_settingsDialog = std::make_unique<SettingsDialog>(
      m_instance, m_hostWindow, m_applicationWindow,
      DialogServices{m_session.Settings(), m_session.Live(), *m_settingsFile, m_session.Library(), m_launcher, [this] {
        // m_showWindow is used unchecked, so CreateSlideShowForm must have run by the time
        // TestMayStart says yes.
        if (m_session.TestMayStart()) m_showWindow->Start();
      }});
}

void Win32Program::RunMessageLoop() {
  if (m_session.ShowIsMainForm()) {
    m_showWindow->Start();
  } else if (m_settingsDialog) {
    m_settingsDialog->Show();
  } else {
    return;  // no main form: the loop ends at once
  }
  MSG message{};
  // The loop ends on WM_QUIT, which returns 0, and also on an error, which returns -1.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // A message the dialog has used, such as Tab, must not be dispatched a second time.
    if (m_settingsDialog && m_settingsDialog->IsDialogMessageFor(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Win32Program::ReportError(std::string_view message) {
  // Owned by the hidden application window, like every window of the program.
  MessageBoxA(m_applicationWindow, std::string(message).c_str(), kDefaultTitle, MB_OK | MB_ICONERROR);
}

}  // namespace dalvane::win32
