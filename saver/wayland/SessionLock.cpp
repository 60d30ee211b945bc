#include "saver/wayland/SessionLock.h"

#include <wayland-client.h>

#include "ext-session-lock-v1-client-protocol.h"

namespace dalvane::wayland {

bool SessionLock::Offered(const WaylandGlobals& globals) { return globals.sessionLock != nullptr; }

SessionLock::SessionLock(WaylandConnection& connection, core::SessionLockFlow& flow)
    : m_connection(connection), m_flow(flow) {
  m_lock = ext_session_lock_manager_v1_lock(connection.Globals().sessionLock);
  static const ext_session_lock_v1_listener kListener{OnLocked, OnFinished};
  ext_session_lock_v1_add_listener(m_lock, &kListener, this);
}

SessionLock::~SessionLock() {
  using Step = core::SessionLockFlow::Step;
  // Refused, or ended by the compositor: the object goes. Granted and never
  // let go (the connection was lost, there was nothing to show on): it is
  // left as it is, and the compositor keeps the session locked after us.
  if (m_lock != nullptr && (m_answer == Step::EndRefused || m_answer == Step::EndUnlocked)) {
    ext_session_lock_v1_destroy(m_lock);
  }
}

SurfaceRole SessionLock::Role() const { return SurfaceRole::Lock; }

void SessionLock::Unlock() {
  if (m_lock == nullptr) return;
  ext_session_lock_v1_unlock_and_destroy(m_lock);
  m_lock = nullptr;
  wl_display_roundtrip(m_connection.Display());
}

void SessionLock::OnLocked(void* data, ext_session_lock_v1*) {
  auto* self = static_cast<SessionLock*>(data);
  self->m_answer = self->m_flow.Locked();
}

void SessionLock::OnFinished(void* data, ext_session_lock_v1*) {
  auto* self = static_cast<SessionLock*>(data);
  self->m_answer = self->m_flow.Finished();
  // The compositor let the session go some other way: the show has nothing left to hold.
  if (self->m_answer == core::SessionLockFlow::Step::EndUnlocked && self->m_ended) self->m_ended();
}

}  // namespace dalvane::wayland
