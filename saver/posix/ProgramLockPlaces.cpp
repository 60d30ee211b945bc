// Compiled into each program on its own, like the PAM check. The installed
// program always uses the system's places. The copies the end-to-end tests
// run take their lock folder from the test that starts them, so a copy left
// behind by a failed test never holds the lock of the tests after it, and
// test runs of several build trees on one machine never meet.
#include "saver/posix/InstanceLock.h"

#include <cstdlib>
#include <string>

#include "saver/posix/SettingsLocation.h"

namespace dalvane::posix {

LockPlaces ProgramLockPlaces() {
#ifdef DALVANE_TEST_LOCK_ROOT_VARIABLE
  if (const char* root = std::getenv(DALVANE_TEST_LOCK_ROOT_VARIABLE); root != nullptr && *root == '/') {
    return {std::string(root) + "/run", std::string(root) + "/home"};
  }
#endif
  return {"/run/user", PasswordDatabaseHome().value_or("")};
}

}  // namespace dalvane::posix
