#include "saver/x11/X11Program.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ReadFile.h"
#include "resources/Resources.h"
#include "saver/core/library/LibraryPreview.h"
#include "saver/core/startup/FrontEndChoice.h"
#include "saver/x11/AboutBox.h"
#include "saver/x11/DaemonWindowShow.h"
#include "saver/x11/HostWindow.h"
#include "saver/x11/LibraryPage.h"
#include "saver/posix/DecoderProcess.h"
#include "saver/posix/PamCheck.h"
#include "saver/x11/PamPassword.h"
#include "saver/x11/PasswordChangeDialog.h"
#include "saver/posix/PictureFolder.h"
#include "saver/x11/Preview.h"
#include "saver/x11/SettingsDialog.h"
#include "saver/x11/SpawnLauncher.h"
#include "saver/posix/SettingsLocation.h"
#include "saver/x11/ShowWindowX11.h"
#include "saver/x11/ToolkitDisplay.h"

namespace dalvane::x11 {
namespace {

// XScreenSaver's preferences, ~/.xscreensaver, as text.
std::optional<std::string> DaemonPreferences(const std::string& home) {
  // With an empty home the path would be just ".xscreensaver", and a file in the current directory
  // would be read instead.
  if (home.empty()) return std::nullopt;
  constexpr std::uint64_t kMaxPreferencesBytes = 1024 * 1024;
  const common::FileBytes file =
      common::ReadWholeFile(std::filesystem::path(home) / ".xscreensaver", {0, kMaxPreferencesBytes});
  if (!file) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
}

// How the server names itself and its outputs, for telling Xwayland.
core::XServerFacts ServerFacts(Display* display) {
  core::XServerFacts facts;
  int opcode = 0, event = 0, error = 0;
  facts.xwaylandExtension = XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) != 0;
  if (!XRRQueryExtension(display, &event, &error)) return facts;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  for (int i = 0; resources != nullptr && i < resources->noutput; ++i) {
    if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
      facts.outputNames.emplace_back(output->name, static_cast<std::size_t>(output->nameLen));
      XRRFreeOutputInfo(output);
    }
  }
  if (resources != nullptr) XRRFreeScreenResources(resources);
  return facts;
}

}  // namespace

X11Program::X11Program(InputMethod inputMethod) : m_inputMethod(inputMethod) {}

// Defined here, where the classes held by unique_ptr are complete and can be deleted.
X11Program::~X11Program() = default;

bool X11Program::OpenDisplay() {
  if (m_display != nullptr) return true;
  m_display = OpenToolkitDisplay(m_inputMethod);
  if (m_display != nullptr && DefaultDepth(m_display, DefaultScreen(m_display)) == 8) {
    // On a 256-colour display Xft's render path draws every glyph as a solid
    // block; its core-protocol path without smoothing draws the text right.
    XftDefaultSet(m_display, FcPatternBuild(nullptr, XFT_RENDER, FcTypeBool, FcFalse, FC_ANTIALIAS, FcTypeBool, FcFalse,
                                            nullptr));
  }
  if (m_display == nullptr && !m_noDisplayReported) {
    std::fprintf(stderr, "dalvane: cannot open the display \"%s\"\n", XDisplayName(nullptr));
    m_noDisplayReported = true;
  }
  return m_display != nullptr;
}

// The show window and the settings dialog are given m_hostWindow when they are built, so the
// capture has to come before both.
void X11Program::CaptureHostWindow() {
  if (OpenDisplay()) m_hostWindow = ActiveWindow(m_display);
}

core::PasswordProviderState X11Program::OpenPasswordProvider() {
  // PAM is the provider; without a service of ours there is nothing to open.
  return posix::PamServiceConfigured() && OpenDisplay() ? core::PasswordProviderState::Ready
                                                 : core::PasswordProviderState::NotLoaded;
}

void X11Program::ChangePassword(std::string_view, core::WindowId ownerWindow) {
  RunPasswordChangeDialog(static_cast<Window>(ownerWindow));
}

void X11Program::InitialiseApplication() {
  // The show, the dialog and the preview all need one: nothing goes on without it.
  if (!OpenDisplay()) std::exit(1);
}

void X11Program::HideTaskbarButton() {
  // Our only top-level windows are the override-redirect show and dialogs
  // that set their own taskbar state; there is no hidden application window.
}

void X11Program::RunPreview(core::WindowId hostWindow) {
  if (!OpenDisplay()) {
    m_exitStatus = 1;
    return;
  }
  // The user's photos are decoded where a hostile one cannot take the preview with it.
  posix::DecoderProcess decoder;
  const PreviewResult result = x11::RunPreview(
      m_display, static_cast<Window>(hostWindow), resources::PreviewPicture(), [&](int width, int height) {
        return core::LibraryPreviewPicture(*m_settingsFile, {width, height}, &decoder);
      });
  if (result.status != 0) std::fprintf(stderr, "%s\n", result.error.c_str());
  m_exitStatus = result.status;
}

void X11Program::RunDaemonWindowShow(const core::DaemonOptions& options) {
  if (!OpenDisplay()) {
    m_exitStatus = 1;
    return;
  }
  // An unset HOME becomes an empty string, for which DaemonPreferences gives nothing.
  const std::string home = posix::ProcessEnvironment()("HOME").value_or("");
  m_session.LoadDaemonWindowSettings(*m_settingsFile, posix::DefaultPictureFolder(), options, DaemonPreferences(home),
                                     home);
  m_exitStatus = x11::RunDaemonWindowShow(m_display, m_session, options);
}

void X11Program::CreateSlideShowForm(core::FormRole role) {
  // Made hidden either way: the message loop shows a main one, the dialog's
  // Test button a hidden one.
  m_showWindow = std::make_unique<ShowWindowX11>(m_display, m_hostWindow);
  m_password = std::make_unique<PamPassword>(m_settingsPath, *m_showWindow);
  m_session.CreateShow(m_showWindow->Screen(), *m_showWindow, *m_password, role);
  m_showWindow->Attach(m_session);
}

void X11Program::CreateSettingsDialog(core::FormRole role) {
  m_session.LoadSettings(*m_settingsFile, posix::DefaultPictureFolder());
  m_session.Settings().ownImageDirInBuildTree = posix::RunsFromBuildTree();
  // A hidden dialog only holds the settings; its window is never made.
  if (role == core::FormRole::Hidden) return;
  m_launcher = std::make_unique<SpawnLauncher>();
  m_settingsDialog = std::make_unique<SettingsDialog>(
      m_session.Settings(), m_session.Live(), *m_launcher, *m_settingsFile,
      SettingsDialogHooks{[this] { StartTestShow(); }, [this] { ShowAboutBox(); }, [this] { ShowLibraryPage(); }},
      m_hostWindow);
}

void X11Program::CreateAboutBox() { m_aboutBox = std::make_unique<AboutBox>(); }

// Both pointers are tested at each call, so the About box may be created before or after the
// dialog; until both exist the button does nothing.
void X11Program::ShowAboutBox() {
  if (m_aboutBox && m_settingsDialog) m_aboutBox->ShowModal(fl_xid(m_settingsDialog.get()));
}

void X11Program::ShowLibraryPage() {
  if (!m_settingsDialog) return;
  LibraryPage page(*m_settingsFile, m_session.Library(), m_session.Settings());
  page.RunModal(fl_xid(m_settingsDialog.get()));
}

bool X11Program::StartShowWindow() {
  const bool passwordRequired = m_session.PasswordRequired();
  if (core::DecideX11Show(passwordRequired, ServerFacts(m_display)) == core::X11ShowKind::Refused) {
    std::fprintf(stderr, "dalvane: %.*s\n", static_cast<int>(core::kXwaylandPasswordMessage.size()),
                 core::kXwaylandPasswordMessage.data());
    return false;
  }
  if (m_showWindow->Start(passwordRequired)) return true;
  std::fputs("dalvane: cannot grab the keyboard and pointer; a password is required, so the show does not start\n",
             stderr);
  return false;
}

void X11Program::StartTestShow() {
  // The result is dropped, so a test that cannot start leaves the dialog running and the exit
  // status as it was.
  if (m_session.TestMayStart()) StartShowWindow();
}

void X11Program::RunMessageLoop() {
  // A show in the main role comes ahead of the dialog; with neither, the loop returns at once.
  if (m_session.ShowIsMainForm()) {
    RunShow();
  } else if (m_settingsDialog) {
    RunDialog();
  }
}

void X11Program::RunDialog() {
  m_settingsDialog->ShowDialog();
  // Closed is asked before each wait, so a dialog already closed never blocks in Fl::wait.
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
  // A string_view need not end in a zero byte, so the length goes along as the precision, which
  // printf takes as an int.
  std::fprintf(stderr, "dalvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace dalvane::x11
