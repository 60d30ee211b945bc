#include "saver/wayland/WaylandProgram.h"

#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <string>

#include "ext-session-lock-v1-client-protocol.h"
#include "saver/core/startup/FrontEndChoice.h"
#include "saver/core/show/SessionLockFlow.h"
#include "saver/posix/PictureFolder.h"
#include "saver/posix/SettingsLocation.h"
#include "saver/posix/SettingsPassword.h"
#include "saver/wayland/LockPassword.h"
#include "saver/wayland/WaylandShowWindow.h"

namespace dalvane::wayland {
namespace {

// An idle daemon or a locker ends the show with SIGTERM: at once, even in
// the middle of a transition; the compositor frees what the connection held.
void EndAtOnce(int) { _exit(0); }

constexpr const char* kCannotConnect = "cannot connect to the Wayland compositor (is WAYLAND_DISPLAY set?)";
constexpr const char* kNoLayerShell = "the compositor offers no layer shell (zwlr_layer_shell_v1); use the X11 show";
constexpr const char* kNoOutput = "the compositor shows no output to draw on";
constexpr const char* kConnectionLost = "the connection to the Wayland compositor was lost";

// The compositor's answers to the lock request, for the flow.
struct LockAnswers {
  core::SessionLockFlow* flow;
  WaylandShowWindow* window = nullptr;
  core::SessionLockFlow::Step last = core::SessionLockFlow::Step::Wait;
  static void OnLocked(void* data, ext_session_lock_v1*) {
    auto* self = static_cast<LockAnswers*>(data);
    self->last = self->flow->Locked();
  }
  static void OnFinished(void* data, ext_session_lock_v1*) {
    auto* self = static_cast<LockAnswers*>(data);
    self->last = self->flow->Finished();
    // The compositor let the session go some other way: the show has nothing left to hold.
    if (self->last == core::SessionLockFlow::Step::EndUnlocked && self->window != nullptr) self->window->Stop();
  }
};

}  // namespace

WaylandProgram::WaylandProgram(core::DaemonOptions options) : m_options(std::move(options)) {}

WaylandProgram::~WaylandProgram() = default;

void WaylandProgram::InitialiseApplication() {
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
  std::fprintf(stderr, "dalvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

void WaylandProgram::LoadSettings(const core::DaemonOptions& options) {
  // No daemon of ours keeps a picture folder of its own on Wayland.
  m_session.LoadDaemonWindowSettings(*m_settingsFile, posix::DefaultPictureFolder(), options, std::nullopt, {});
}

void WaylandProgram::CreateSettingsDialog(core::FormRole) { LoadSettings(m_options); }

void WaylandProgram::RunMessageLoop() {
  if (!m_showIsMain || !Connected()) return;
  signal(SIGTERM, EndAtOnce);
  const bool required = posix::SettingsPassword(m_settingsPath).ReadUsePassword() == core::UsePassword::Yes;
  switch (core::DecideWaylandShow(required, m_connection->Globals().sessionLock != nullptr)) {
    case core::WaylandShowKind::LayerShell:
      return RunOverlay();
    case core::WaylandShowKind::SessionLock:
      return RunLocked();
    case core::WaylandShowKind::Refused:
      return Fail(core::kNoSessionLockMessage);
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
  signal(SIGTERM, EndAtOnce);
  WaylandShowWindow window(*m_connection, SurfaceRole::Background);
  // Input never ends the background show, so no password is ever asked for.
  FixedPassword password(core::UsePassword::No);
  m_session.CreateShow(window, window, password);
  window.Attach(m_session);
  if (!window.Map()) return Fail(kNoOutput);
  if (!window.Run()) Fail(kConnectionLost);
}

void WaylandProgram::RunLocked() {
  using Step = core::SessionLockFlow::Step;
  core::SessionLockFlow flow;
  LockAnswers answers{&flow};
  ext_session_lock_v1* lock = ext_session_lock_manager_v1_lock(m_connection->Globals().sessionLock);
  static const ext_session_lock_v1_listener kListener{LockAnswers::OnLocked, LockAnswers::OnFinished};
  ext_session_lock_v1_add_listener(lock, &kListener, &answers);
  WaylandShowWindow window(*m_connection, SurfaceRole::Lock, lock);
  answers.window = &window;
  LockPassword password(window, flow);
  m_session.CreateShow(window, window, password);
  window.Attach(m_session);
  window.SetCloseCheck([&] {
    if (flow.Closing() != Step::Unlock) return false;
    ext_session_lock_v1_unlock_and_destroy(lock);
    lock = nullptr;
    wl_display_roundtrip(m_connection->Display());
    return true;
  });
  const bool mapped = window.Map();
  while (answers.last == Step::Wait) {
    if (!window.Step(100)) return Fail(kConnectionLost);
  }
  if (answers.last == Step::EndRefused) {
    ext_session_lock_v1_destroy(lock);
    return Fail(core::kLockRefusedMessage);
  }
  if (!mapped) {
    // Locked with nothing to show on: the compositor keeps the session locked.
    return Fail(kNoOutput);
  }
  if (!window.Run()) return Fail(kConnectionLost);
  // The compositor ended the lock itself; a lock that was granted goes this way only.
  if (lock != nullptr) ext_session_lock_v1_unlock_and_destroy(lock);
}

}  // namespace dalvane::wayland
