// The program's command line, read once into what the run needs: the run
// mode, the window the second argument names, and a screen saver daemon's options.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "saver/core/startup/DaemonOptions.h"
#include "saver/core/startup/RunMode.h"

namespace dalvane::core {

struct CommandLine {
  RunMode mode = RunMode::None;
  // The second argument, upper-cased: the window of the preview and of the
  // password change, read when the run gets there.
  std::string windowArgument;
  // DaemonWindow only: the daemon's options, or what is wrong with them.
  DaemonOptions daemon;
  std::optional<std::string> daemonError;
};

// Where a screen saver daemon may start the program with its own command
// line: the window the daemon names in its environment, if any.
struct DaemonConventions {
  std::optional<std::string> screensaverWindow;
};

// The screen saver switches ("/s", "-C", "p 1234", ...) and, where a daemon
// may start the program, the daemon's options ("--root", "--window-id ID").
CommandLine ParseCommandLine(std::span<const std::string> arguments,
                             const std::optional<DaemonConventions>& daemon = std::nullopt);

}  // namespace dalvane::core
