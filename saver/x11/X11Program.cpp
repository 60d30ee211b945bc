#include "saver/x11/X11Program.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "resources/Resources.h"
#include "saver/core/AtomicFileStore.h"
#include "saver/core/IniFile.h"
#include "saver/core/PasswordSetting.h"
#include "saver/core/Settings.h"
#include "saver/x11/AboutBox.h"
#include "saver/x11/HostWindow.h"
#include "saver/x11/PamCheck.h"
#include "saver/x11/PamPassword.h"
#include "saver/x11/PasswordChangeDialog.h"
#include "saver/x11/PictureFolder.h"
#include "saver/x11/Preview.h"
#include "saver/x11/SettingsDialog.h"
#include "saver/x11/SpawnLauncher.h"
#include "saver/x11/SettingsLocation.h"
#include "saver/x11/ShowWindowX11.h"

namespace dalvane::x11 {

X11Program::X11Program()
    : m_guard(std::make_unique<InstanceLock>(LockFilePath(getuid(), ProgramLockPlaces()))),
      m_settingsPath(SettingsFilePath()) {}

X11Program::~X11Program() = default;

bool X11Program::OpenDisplay() {
  if (m_display != nullptr) return true;
  fl_open_display();
  m_display = fl_display;
  if (m_display != nullptr && DefaultDepth(m_display, DefaultScreen(m_display)) == 8) {
    // On a 256-colour display Xft's render path draws every glyph as a solid
    // block; its core-protocol path without smoothing draws the text right.
    XftDefaultSet(m_display, FcPatternBuild(nullptr, XFT_RENDER, FcTypeBool, FcFalse, FC_ANTIALIAS, FcTypeBool, FcFalse,
                                            nullptr));
  }
  return m_display != nullptr;
}

void X11Program::CaptureHostWindow() {
  if (OpenDisplay()) m_hostWindow = ActiveWindow(m_display);
}

core::PasswordProviderState X11Program::OpenPasswordProvider() {
  // PAM is the provider; without a service of ours there is nothing to open.
  return PamServiceConfigured() && OpenDisplay() ? core::PasswordProviderState::Ready
                                                 : core::PasswordProviderState::NotLoaded;
}

void X11Program::ChangePassword(std::string_view, std::int32_t ownerWindow) {
  // Window ids are unsigned on X; the command line carries them as signed 32-bit numbers.
  RunPasswordChangeDialog(static_cast<Window>(static_cast<std::uint32_t>(ownerWindow)));
}

void X11Program::ClosePasswordProvider() {}

void X11Program::InitialiseApplication() { OpenDisplay(); }

void X11Program::HideTaskbarButton() {
  // Our only top-level windows are the override-redirect show and dialogs
  // that set their own taskbar state; there is no hidden application window.
}

void X11Program::RunPreview(std::int32_t hostWindow) {
  if (!OpenDisplay()) {
    std::fputs("dalvane: cannot open the display\n", stderr);
    m_exitStatus = 1;
    return;
  }
  // Window ids are unsigned on X; the command line carries them as signed 32-bit numbers.
  const auto window = static_cast<Window>(static_cast<std::uint32_t>(hostWindow));
  const PreviewResult result = x11::RunPreview(m_display, window, resources::PreviewPicture());
  if (result.status != 0) std::fprintf(stderr, "%s\n", result.error.c_str());
  m_exitStatus = result.status;
}

void X11Program::SetApplicationTitle(std::string_view) {}

void X11Program::CreateSlideShowForm() {
  if (!m_dialogMade) m_mainIsShow = true;
  // One generator for the whole program, seeded from the clock here.
  m_random = std::make_unique<fx::SeededRandom>(
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  m_pictures = std::make_unique<core::FilePictureSource>(resources::ClosingJpeg());
  m_showWindow = std::make_unique<ShowWindowX11>(m_display, m_hostWindow);
  m_password = std::make_unique<PamPassword>(m_settingsPath, *m_showWindow);
  m_cycle = std::make_unique<core::ShowCycle>(
      core::ShowServices{*m_showWindow, m_liveSettings, *m_pictures, *m_password, *m_random, '/'});
  m_showWindow->Attach(*m_cycle);
  m_cycle->FormCreate();
}

void X11Program::WithSettingsFile(const std::function<void(core::IniFile&)>& use) {
  // No home folder: a file that can be neither read nor written, so loading
  // gives the defaults and saving reports the refused write.
  core::AtomicFileStore store(m_settingsPath ? *m_settingsPath : std::filesystem::path("/nonexistent/Dalvane.INI"));
  core::IniFile ini(store, std::string(core::kSettingsFileName));
  use(ini);
}

void X11Program::CreateSettingsDialog() {
  m_dialogMade = true;
  WithSettingsFile([this](core::IniFile& ini) { core::LoadSettings(m_dialog, ini, DefaultPictureFolder()); });
  // In the saver mode the dialog only holds the settings; its window is never made.
  if (m_mainIsShow) return;
  m_launcher = std::make_unique<SpawnLauncher>();
  m_settingsDialog = std::make_unique<SettingsDialog>(
      m_dialog, m_liveSettings, *m_launcher,
      [this](const std::function<void(core::IniFile&)>& use) { WithSettingsFile(use); },
      SettingsDialogHooks{[this] { StartTestShow(); }, [this] { ShowAboutBox(); }}, m_hostWindow);
}

void X11Program::CreateAboutBox() {
  if (!m_mainIsShow) m_aboutBox = std::make_unique<AboutBox>();
}

void X11Program::ShowAboutBox() {
  if (m_aboutBox && m_settingsDialog) m_aboutBox->ShowModal(fl_xid(m_settingsDialog.get()));
}

bool X11Program::StartShowWindow() {
  const bool passwordRequired = m_password->ReadUsePassword() == core::UsePassword::Yes;
  if (m_showWindow->Start(passwordRequired)) return true;
  std::fputs("dalvane: cannot grab the keyboard and pointer; a password is required, so the show does not start\n",
             stderr);
  return false;
}

void X11Program::StartTestShow() {
  if (!m_showWindow || m_showWindow->shown()) return;
  StartShowWindow();
}

void X11Program::RunMessageLoop() {
  if (m_mainIsShow) {
    RunShow();
  } else if (m_settingsDialog) {
    RunDialog();
  }
}

void X11Program::RunDialog() {
  m_settingsDialog->ShowDialog();
  while (!m_settingsDialog->Closed() && Fl::wait() >= 0) {
  }
  // A test run still up when the dialog goes ends with it.
  if (m_showWindow && m_showWindow->shown()) m_showWindow->hide();
}

void X11Program::RunShow() {
  if (!StartShowWindow()) {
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
