#include "saver/wayland/WaylandProgram.h"

#include <signal.h>
#include <wayland-client.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "saver/core/startup/FrontEndChoice.h"
#include "saver/core/show/SessionLockFlow.h"
#include "saver/posix/PictureFolder.h"
#include "saver/posix/SettingsLocation.h"
#include "saver/posix/SettingsPassword.h"
#include "saver/wayland/LockPassword.h"
#include "saver/wayland/SessionLock.h"
#include "saver/wayland/WaylandShowWindow.h"

namespace dalvane::wayland {
namespace {

// An idle daemon or a locker ends the show with SIGTERM: at once, even in
// the middle of a transition, and as the signal's own end, so that whoever
// waits for the show sees how it ended (the compositor frees what the
// connection held, and keeps a session locked whose lock was not let go).
// Set, not inherited: a parent may have left it ignored. (SIGHUP and SIGINT
// keep what the parent chose: nohup's show outlives its terminal.)
void EndBySigterm() { signal(SIGTERM, SIG_DFL); }

constexpr const char* kCannotConnect = "cannot connect to the Wayland compositor (is WAYLAND_DISPLAY set?)";
constexpr const char* kNoLayerShell = "the compositor offers no layer shell (zwlr_layer_shell_v1); use the X11 show";
constexpr const char* kNoOutput = "the compositor shows no output to draw on";
constexpr const char* kConnectionLost = "the connection to the Wayland compositor was lost";

}  // namespace

WaylandProgram::WaylandProgram(core::DaemonOptions options) : m_options(std::move(options)) {}

WaylandProgram::~WaylandProgram() = default;

void WaylandProgram::InitialiseApplication() {
  // Calling this again is harmless once a connection exists; after a failed attempt it tries anew.
  if (!m_connection) m_connection = WaylandConnection::Open();
}

bool WaylandProgram::Connected() {
  InitialiseApplication();
  if (!m_connection) Fail(kCannotConnect);
  return m_connection != nullptr;
}

void WaylandProgram::Fail(std::string_view message) {
  ReportError(message);
  m_exitStatus = 1;
}

void WaylandProgram::ReportError(std::string_view message) {
  // A string_view need not end in a null byte, so the length is passed along.
  std::fprintf(stderr, "dalvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

void WaylandProgram::LoadSettings(const core::DaemonOptions& options) {
  // No daemon of ours keeps a picture folder of its own on Wayland.
  m_session.LoadDaemonWindowSettings(*m_settingsFile, posix::DefaultPictureFolder(), options, std::nullopt, {});
}

// No dialog is made here; the call only loads the settings, with the command line's options.
void WaylandProgram::CreateSettingsDialog(core::FormRole) { LoadSettings(m_options); }

void WaylandProgram::RunMessageLoop() {
  if (!m_showIsMain || !Connected()) return;
  EndBySigterm();
  const bool required = posix::SettingsPassword(m_settingsPath).ReadUsePassword() == core::UsePassword::Yes;
  switch (core::DecideWaylandShow(required, SessionLock::Offered(m_connection->Globals()))) {
    case core::WaylandShowKind::LayerShell:
      return Guarded([this] { RunOverlay(); });
    case core::WaylandShowKind::SessionLock:
      return Guarded([this] { RunLocked(); });
    case core::WaylandShowKind::Refused:
      return Fail(core::kNoSessionLockMessage);
  }
}

void WaylandProgram::Guarded(const std::function<void()>& show) {
  // Whatever escapes the show ends it with a message, never by std::terminate
  // (a lock stays locked: the compositor keeps it after us).
  try {
    show();
  } catch (const std::exception& failure) {
    Fail(std::string("the show stopped: ") + failure.what());
  }
}

void WaylandProgram::RunOverlay() {
  if (m_connection->Globals().layerShell == nullptr) return Fail(kNoLayerShell);
  WaylandShowWindow window(*m_connection, SurfaceRole::Overlay);
  FixedPassword password(posix::SettingsPassword(m_settingsPath).ReadUsePassword());
  m_session.CreateShow(window, window, password);
  window.Attach(m_session);
  if (!window.Map()) return Fail(kNoOutput);
  if (!window.Run()) Fail(kConnectionLost);
}

void WaylandProgram::RunDaemonWindowShow(const core::DaemonOptions& options) {
  LoadSettings(options);
  if (!Connected()) return;
  if (m_connection->Globals().layerShell == nullptr) return Fail(kNoLayerShell);
  EndBySigterm();
  Guarded([this] {
    WaylandShowWindow window(*m_connection, SurfaceRole::Background);
    // Input never ends the background show, so no password is ever asked for.
    FixedPassword password(core::UsePassword::No);
    m_session.CreateShow(window, window, password);
    window.Attach(m_session);
    if (!window.Map()) return Fail(kNoOutput);
    if (!window.Run()) Fail(kConnectionLost);
  });
}

void WaylandProgram::RunLocked() {
  using Step = core::SessionLockFlow::Step;
  core::SessionLockFlow flow;
  SessionLock lock(*m_connection, flow);
  WaylandShowWindow window(*m_connection, lock.Role(), lock.Handle());
  lock.WhenEnded([&window] { window.Stop(); });
  LockPassword password(window, flow);
  m_session.CreateShow(window, window, password);
  window.Attach(m_session);
  window.SetCloseCheck([&] {
    if (flow.Closing() != Step::Unlock) return false;
    lock.Unlock();
    return true;
  });
  const bool mapped = window.Map();
  while (lock.Answer() == Step::Wait) {
    if (!window.Step(100)) return Fail(kConnectionLost);
  }
  if (lock.Answer() == Step::EndRefused) return Fail(core::kLockRefusedMessage);
  // Locked with nothing to show on: the compositor keeps the session locked.
  if (!mapped) return Fail(kNoOutput);
  if (!window.Run()) Fail(kConnectionLost);
}

}  // namespace dalvane::wayland
