// Compiled into each program on its own, like its lock places: a program in
// the build tree runs the idle start built beside it (the tests' copies their
// own, whose lock lies where the test says).
#include "saver/posix/IdleStartExec.h"

namespace dalvane::posix {

std::optional<std::filesystem::path> BuildIdleStartProgram() {
#ifdef DALVANE_IDLE_BUILD_PROGRAM
  return std::filesystem::path(DALVANE_IDLE_BUILD_PROGRAM);
#else
  return std::nullopt;
#endif
}

}  // namespace dalvane::posix
