// Starting a program detached, without a shell.
#pragma once

#include <string>
#include <vector>

namespace dalvane::setup {

// Starts argv[0] (searched on PATH) with the given arguments, each passed as
// it is, in a new session with standard input from /dev/null; the program is
// not waited for. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace dalvane::setup
