// The Linux program: the start-up operations over FLTK and Xlib.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "saver/core/session/ShowSession.h"
#include "saver/core/startup/StartUp.h"
#include "saver/core/settings/TextStore.h"
#include "saver/posix/InstanceLock.h"
#include "saver/posix/LinuxProgramParts.h"
#include "saver/x11/ToolkitDisplay.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace dalvane::x11 {

class ShowWindowX11;
class PamPassword;
class SettingsDialog;
class AboutBox;
class SpawnLauncher;

class X11Program final : public core::DaemonStartUpPlatform, private posix::LinuxProgramParts {
 public:
  // The display is opened with the input method or without it (see OpensInputMethod).
  explicit X11Program(InputMethod inputMethod);
  ~X11Program() override;

  void CaptureHostWindow() override;
  core::PasswordProviderState OpenPasswordProvider() override;
  void ChangePassword(std::string_view keyName, core::WindowId ownerWindow) override;
  void InitialiseApplication() override;
  void HideTaskbarButton() override;
  void RunPreview(core::WindowId hostWindow) override;
  void RunDaemonWindowShow(const core::DaemonOptions& options) override;
  core::InstanceGuard& Guard() override { return *m_guard; }
  void CreateSlideShowForm(core::FormRole role) override;
  void CreateSettingsDialog(core::FormRole role) override;
  void CreateAboutBox() override;
  void RunMessageLoop() override;
  void ReportError(std::string_view message) override;

  int ExitStatus() const { return m_exitStatus; }

 private:
  // Opens the display once; false, said once on stderr, when there is none.
  bool OpenDisplay();
  void RunShow();
  void RunDialog();
  // Starts the show window, reporting on stderr when it cannot start.
  bool StartShowWindow();
  void StartTestShow();
  void ShowAboutBox();
  void ShowLibraryPage();

  InputMethod m_inputMethod;
  Display* m_display = nullptr;
  bool m_noDisplayReported = false;
  Window m_hostWindow = 0;
  std::unique_ptr<PamPassword> m_password;
  std::unique_ptr<SpawnLauncher> m_launcher;
  std::unique_ptr<SettingsDialog> m_settingsDialog;
  std::unique_ptr<AboutBox> m_aboutBox;
  std::unique_ptr<ShowWindowX11> m_showWindow;
  int m_exitStatus = 0;
};

}  // namespace dalvane::x11
