// The Windows program: the start-up operations over the Win32 API.
#pragma once

#include <windows.h>

#include <memory>

#include "saver/core/session/ShowSession.h"
#include "saver/core/startup/StartUp.h"
#include "saver/win32/Launch.h"
#include "saver/win32/SemaphoreGuard.h"
#include "saver/win32/SettingsLocation.h"
#include "saver/win32/SystemLibrary.h"
#include "saver/win32/Win32Password.h"

namespace dalvane::win32 {

// Declared only: the destructor is defined in the .cpp, where both types are complete, as
// unique_ptr needs to delete them.
class ShowWindowWin32;
class SettingsDialog;

// Owns everything that lives as long as the program. Windows and session refer to each other, so
// the destructor takes the windows down explicitly before the members go.
class Win32Program final : public core::StartUpPlatform {
 public:
  explicit Win32Program(HINSTANCE instance);
  ~Win32Program() override;

  void CaptureHostWindow() override;
  core::PasswordProviderState OpenPasswordProvider() override;
  void ChangePassword(std::string_view keyName, core::WindowId ownerWindow) override;
  void ClosePasswordProvider() override { m_passwordLibrary.reset(); }
  void InitialiseApplication() override;
  void HideTaskbarButton() override;
  void RunPreview(core::WindowId hostWindow) override;
  core::InstanceGuard& Guard() override { return m_guard; }
  void SetApplicationTitle(std::string_view title) override;
  void CreateSlideShowForm(core::FormRole role) override;
  void CreateSettingsDialog(core::FormRole role) override;
  void RunMessageLoop() override;
  void ReportError(std::string_view message) override;

  // Set by RunPreview and 0 otherwise; WinMain returns it when start-up itself reports 0.
  int ExitStatus() const { return m_exitStatus; }

 private:
  HINSTANCE m_instance;
  // The foreground window found at start, not owned here; null if there was none or it was the
  // desktop.
  HWND m_hostWindow = nullptr;
  HWND m_applicationWindow = nullptr;
  // Null except between OpenPasswordProvider and ClosePasswordProvider.
  std::unique_ptr<SystemLibrary> m_passwordLibrary;
  SemaphoreGuard m_guard;
  // Declared before m_session, and so destroyed after it.
  std::unique_ptr<FallbackTextStore> m_settingsFile;
  core::ShowSession m_session;
  Win32Password m_password;
  Win32Launcher m_launcher;
  std::unique_ptr<ShowWindowWin32> m_showWindow;
  std::unique_ptr<SettingsDialog> m_settingsDialog;
  int m_exitStatus = 0;
};

}  // namespace dalvane::win32
