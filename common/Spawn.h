// Starting a program detached, without a shell.
#pragma once

#include <string>
#include <vector>

namespace dalvane::common {

// Starts argv[0] (searched on PATH) with the given arguments, each passed as
// it is, in a new session with standard input from /dev/null, and does not
// wait for it. The child is reaped when it ends, so a long-running caller
// keeps no zombie. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace dalvane::common
