// Compiled into each program on its own, like the PAM check: the copies the
// end-to-end tests run keep their locks in their build tree, so test runs of
// several build trees on one machine never meet. The installed program always
// uses the system's places.
#include "saver/x11/InstanceLock.h"

namespace dalvane::x11 {

LockPlaces ProgramLockPlaces() {
#ifdef DALVANE_LOCK_ROOT
  return {DALVANE_LOCK_ROOT "/run", DALVANE_LOCK_ROOT "/tmp"};
#else
  return {};
#endif
}

}  // namespace dalvane::x11
