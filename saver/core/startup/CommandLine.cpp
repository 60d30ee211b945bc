// One reading of the command line for every run mode.
#include "saver/core/startup/CommandLine.h"

#include <vector>

namespace dalvane::core {
namespace {

// Each argument is upper-cased once; an absent one is the empty text.
std::string ArgumentAt(std::span<const std::string> arguments, std::size_t index) {
  return index < arguments.size() ? UpperCaseAscii(arguments[index]) : std::string();
}

// Compares in lower case, so it must see the arguments as typed, not what ArgumentAt returns.
bool IsX11Switch(const std::string& argument) { return argument == "--x11" || argument == "-x11"; }

std::optional<ProgramQuestion> QuestionAmong(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help") return ProgramQuestion::Help;
  }
  // A second pass, so that --help wins over --version whichever comes first.
  for (const std::string& argument : arguments) {
    if (argument == "--version") return ProgramQuestion::Version;
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments, const std::optional<DaemonConventions>& daemon) {
  CommandLine line;
  if (daemon) {
    line.question = QuestionAmong(arguments);
    if (line.question) return line;
    DaemonParse parse = ParseDaemonOptions(arguments, daemon->screensaverWindow);
    // ParseDaemonOptions does not know --x11 and reports it as unknown when it leads the line; it
    // is let through here for the loop further down.
    if (parse.unknownLongOption && !IsX11Switch(*parse.unknownLongOption)) {
      line.unknownOption = std::move(parse.unknownLongOption);
      return line;
    }
    if (parse.daemonConventions) {
      const bool waylandShow = parse.place == ShowPlace::WaylandShow;
      // The mode is set even when the parse failed, so daemonError has to be looked at before the
      // mode is acted on.
      line.mode = waylandShow ? RunMode::Saver : RunMode::DaemonWindow;
      line.frontEnd = parse.place == ShowPlace::XWindow ? FrontEndChoice::X11 : FrontEndChoice::Wayland;
      line.daemon = parse.options;
      line.daemonError = std::move(parse.error);
      return line;
    }
    // With the switch taken out, "/s --x11" and "--x11 /s" read the same, and the window argument
    // is counted among what remains.
    std::vector<std::string> rest;
    for (const std::string& argument : arguments) {
      if (IsX11Switch(argument)) {
        line.frontEnd = FrontEndChoice::X11;
      } else {
        rest.push_back(argument);
      }
    }
    if (line.frontEnd == FrontEndChoice::X11) {
      // Nothing left means --x11 stood alone, which is a show.
      line.mode = rest.empty() ? RunMode::Saver : DecideRunMode(ArgumentAt(rest, 0));
      line.windowArgument = ArgumentAt(rest, 1);
      if (line.mode != RunMode::Saver) line.daemonError = "--x11 goes with /s only";
      return line;
    }
  }
  line.mode = DecideRunMode(ArgumentAt(arguments, 0));
  line.windowArgument = ArgumentAt(arguments, 1);
  return line;
}

}  // namespace dalvane::core
