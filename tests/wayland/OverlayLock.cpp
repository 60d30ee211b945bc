// The session lock's stand-in for a test copy of the program: on a
// compositor without session lock (Debian 12's sway) the locked show runs on
// an overlay surface, granted at once, so that the password prompt, PAM and
// the show under them run as they do on a lock. Never in the installed program.
#include "saver/wayland/SessionLock.h"

namespace dalvane::wayland {

bool SessionLock::Offered(const WaylandGlobals& globals) { return globals.layerShell != nullptr; }

SessionLock::SessionLock(WaylandConnection& connection, core::SessionLockFlow& flow)
    : m_connection(connection), m_flow(flow), m_answer(flow.Locked()) {}

SessionLock::~SessionLock() = default;

SurfaceRole SessionLock::Role() const { return SurfaceRole::Overlay; }

void SessionLock::Unlock() {}

void SessionLock::OnLocked(void*, ext_session_lock_v1*) {}

void SessionLock::OnFinished(void*, ext_session_lock_v1*) {}

}  // namespace dalvane::wayland
