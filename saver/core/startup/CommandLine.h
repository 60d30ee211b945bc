// The program's command line, read once into what the run needs: the run
// mode, the window the second argument names, and a screen saver daemon's options.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "saver/core/startup/DaemonOptions.h"
#include "saver/core/startup/RunMode.h"

namespace dalvane::core {

// The display system the command line asks for (Linux): --x11, --wayland
// and --wayland-background name one; "/s" alone leaves the choice open.
enum class FrontEndChoice { Auto, X11, Wayland };

// What a command line may ask of the program itself instead of a run (Linux).
enum class ProgramQuestion { Help, Version };

struct CommandLine {
  RunMode mode = RunMode::None;
  FrontEndChoice frontEnd = FrontEndChoice::Auto;
  // The second argument, upper-cased: the window of the preview and of the
  // password change, read when the run gets there.
  std::string windowArgument;
  // The daemon's window, and the Wayland show: the daemon's options, or what is wrong with them.
  DaemonOptions daemon;
  std::optional<std::string> daemonError;
  // --help or --version: answered instead of any run.
  std::optional<ProgramQuestion> question;
  // A double-dash option none of the program's conventions knows.
  std::optional<std::string> unknownOption;
};

// Where a screen saver daemon may start the program with its own command
// line: the window the daemon names in its environment, if any.
struct DaemonConventions {
  std::optional<std::string> screensaverWindow;
};

// The screen saver switches ("/s", "-C", "p 1234", ...) and, where a daemon
// may start the program, the daemon's options ("--root", "--window-id ID"),
// the Wayland shows ("--wayland", "--wayland-background") and "--x11", which
// goes with "/s" (alone it means "/s" too). There also "--help" and
// "--version" anywhere, and a double-dash option that names nothing, are
// questions to the program rather than a run.
CommandLine ParseCommandLine(std::span<const std::string> arguments,
                             const std::optional<DaemonConventions>& daemon = std::nullopt);

}  // namespace dalvane::core
