// The session's lock as the compositor grants it: asked for when the show
// starts, answered with locked or finished, let go only once the password
// was verified. The program links one of two: the real lock
// (ext_session_lock_v1), or, in a test copy of the program, a stand-in on an
// overlay surface for a compositor that has no session lock.
#pragma once

#include "saver/core/show/SessionLockFlow.h"
#include "saver/wayland/OutputSurface.h"
#include "saver/wayland/WaylandConnection.h"

struct ext_session_lock_v1;

namespace dalvane::wayland {

class SessionLock {
 public:
  // Whether the compositor can lock the session.
  static bool Offered(const WaylandGlobals& globals);

  // Asks the compositor to lock the session; its answers go to `flow`.
  SessionLock(WaylandConnection& connection, core::SessionLockFlow& flow);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  // What the show's surfaces are, and the lock they belong to.
  SurfaceRole Role() const;
  ext_session_lock_v1* Handle() const { return m_lock; }
  // The compositor's last answer: Wait until it has given one.
  core::SessionLockFlow::Step Answer() const { return m_answer; }
  // Runs when the compositor ends a granted lock itself.
  void WhenEnded(std::function<void()> ended) { m_ended = std::move(ended); }
  // Unlocks the session, once the flow said so.
  void Unlock();

 private:
  static void OnLocked(void* data, ext_session_lock_v1*);
  static void OnFinished(void* data, ext_session_lock_v1*);

  WaylandConnection& m_connection;
  core::SessionLockFlow& m_flow;
  ext_session_lock_v1* m_lock = nullptr;
  core::SessionLockFlow::Step m_answer = core::SessionLockFlow::Step::Wait;
  std::function<void()> m_ended;
};

}  // namespace dalvane::wayland
