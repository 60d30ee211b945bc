// The Windows program: the start-up operations over the Win32 API.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "effects/Random.h"
#include "saver/core/DialogModel.h"
#include "saver/core/FilePictureSource.h"
#include "saver/core/LiveDialogSettings.h"
#include "saver/core/ShowCycle.h"
#include "saver/core/StartUp.h"
#include "saver/win32/SemaphoreGuard.h"
#include "saver/win32/SettingsLocation.h"
#include "saver/win32/SystemLibrary.h"
#include "saver/win32/Win32Password.h"

namespace dalvane::win32 {

class ShowWindowWin32;
class SettingsDialog;

class Win32Program final : public core::StartUpPlatform {
 public:
  explicit Win32Program(HINSTANCE instance);
  ~Win32Program() override;

  void CaptureHostWindow() override;
  core::PasswordProviderState OpenPasswordProvider() override;
  void ChangePassword(std::string_view keyName, std::int32_t ownerWindow) override;
  void ClosePasswordProvider() override { m_passwordLibrary.reset(); }
  void InitialiseApplication() override;
  void HideTaskbarButton() override;
  void RunPreview(std::int32_t hostWindow) override;
  core::InstanceGuard& Guard() override { return m_guard; }
  void SetApplicationTitle(std::string_view title) override;
  void CreateSlideShowForm() override;
  void CreateSettingsDialog() override;
  void CreateAboutBox() override {}
  void RunMessageLoop() override;
  void ReportError(std::string_view message) override;

  int ExitStatus() const { return m_exitStatus; }

 private:
  HINSTANCE m_instance;
  HWND m_hostWindow = nullptr;
  HWND m_applicationWindow = nullptr;
  std::unique_ptr<SystemLibrary> m_passwordLibrary;
  SemaphoreGuard m_guard;
  std::unique_ptr<FallbackTextStore> m_settingsStore;
  core::DialogModel m_dialog;
  core::LiveDialogSettings m_liveSettings{m_dialog};
  std::unique_ptr<fx::Random> m_random;
  std::unique_ptr<core::FilePictureSource> m_pictures;
  Win32Password m_password;
  std::unique_ptr<ShowWindowWin32> m_showWindow;
  std::unique_ptr<core::ShowCycle> m_cycle;
  std::unique_ptr<SettingsDialog> m_settingsDialog;
  bool m_mainIsShow = false;
  bool m_dialogMade = false;
  int m_exitStatus = 0;
};

}  // namespace dalvane::win32
