// One reading of the command line for every run mode.
#include "saver/core/startup/CommandLine.h"

namespace dalvane::core {
namespace {

// Each argument is upper-cased once; an absent one is the empty text.
std::string ArgumentAt(std::span<const std::string> arguments, std::size_t index) {
  return index < arguments.size() ? UpperCaseAscii(arguments[index]) : std::string();
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments, const std::optional<DaemonConventions>& daemon) {
  CommandLine line;
  if (daemon) {
    DaemonParse parse = ParseDaemonOptions(arguments, daemon->screensaverWindow);
    if (parse.daemonWindow) {
      line.mode = RunMode::DaemonWindow;
      line.daemon = parse.options;
      line.daemonError = std::move(parse.error);
      return line;
    }
  }
  line.mode = DecideRunMode(ArgumentAt(arguments, 0));
  line.windowArgument = ArgumentAt(arguments, 1);
  return line;
}

}  // namespace dalvane::core
