#include "saver/x11/X11Program.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "resources/Resources.h"
#include "saver/core/AtomicFileStore.h"
#include "saver/core/IniFile.h"
#include "saver/core/PasswordSetting.h"
#include "saver/core/Settings.h"
#include "saver/x11/HostWindow.h"
#include "saver/x11/PictureFolder.h"
#include "saver/x11/SettingsLocation.h"
#include "saver/x11/SettingsPassword.h"
#include "saver/x11/ShowWindowX11.h"

namespace dalvane::x11 {

X11Program::X11Program()
    : m_guard(std::make_unique<InstanceLock>(LockFilePath(ProcessEnvironment(), getuid()))),
      m_settingsPath(SettingsFilePath()) {}

X11Program::~X11Program() = default;

bool X11Program::OpenDisplay() {
  if (m_display != nullptr) return true;
  fl_open_display();
  m_display = fl_display;
  return m_display != nullptr;
}

void X11Program::CaptureHostWindow() {
  if (OpenDisplay()) m_hostWindow = ActiveWindow(m_display);
}

core::PasswordProviderState X11Program::OpenPasswordProvider() {
  // The password change arrives with the system authentication dialog.
  return core::PasswordProviderState::NotLoaded;
}

void X11Program::ChangePassword(std::string_view, std::int32_t) {}

void X11Program::ClosePasswordProvider() {}

void X11Program::InitialiseApplication() { OpenDisplay(); }

void X11Program::HideTaskbarButton() {
  // Our only top-level windows are the override-redirect show and dialogs
  // that set their own taskbar state; there is no hidden application window.
}

void X11Program::RunPreview(std::int32_t) {
  std::fputs("dalvane: the preview is not available in this build\n", stderr);
  m_exitStatus = 1;
}

void X11Program::SetApplicationTitle(std::string_view) {}

void X11Program::CreateSlideShowForm() {
  if (!m_dialogMade) m_mainIsShow = true;
  // One generator for the whole program, seeded from the clock here.
  m_random = std::make_unique<fx::SeededRandom>(
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  m_pictures = std::make_unique<core::FilePictureSource>(resources::ClosingJpeg());
  m_password = std::make_unique<SettingsPassword>(m_settingsPath);
  m_showWindow = std::make_unique<ShowWindowX11>(m_display, m_hostWindow);
  m_cycle = std::make_unique<core::ShowCycle>(
      core::ShowServices{*m_showWindow, m_liveSettings, *m_pictures, *m_password, *m_random, '/'});
  m_showWindow->Attach(*m_cycle);
  m_cycle->FormCreate();
}

void X11Program::CreateSettingsDialog() {
  m_dialogMade = true;
  if (m_settingsPath) {
    core::AtomicFileStore store(*m_settingsPath);
    const core::IniFile ini(store, std::string(core::kSettingsFileName));
    core::LoadSettings(m_dialog, ini, DefaultPictureFolder());
  } else {
    // No home folder: the defaults, as for a missing file.
    core::AtomicFileStore store("/nonexistent/Dalvane.INI");
    core::LoadSettings(m_dialog, core::IniFile(store, std::string(core::kSettingsFileName)), DefaultPictureFolder());
  }
}

void X11Program::CreateAboutBox() {}

void X11Program::RunMessageLoop() {
  if (!m_mainIsShow) {
    std::fputs("dalvane: the settings dialog is not available in this build; use /s to run the show\n", stderr);
    return;
  }
  const bool passwordRequired = m_password->ReadUsePassword() == core::UsePassword::Yes;
  if (!m_showWindow->Start(passwordRequired)) {
    std::fputs("dalvane: cannot grab the keyboard and pointer; a password is required, so the show does not start\n",
               stderr);
    m_exitStatus = 1;
    return;
  }
  while (!m_showWindow->Closed() && Fl::wait() >= 0) {
  }
}

void X11Program::ReportError(std::string_view message) {
  std::fprintf(stderr, "dalvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace dalvane::x11
