// What the program says of itself, asked on the command line: its usage and
// its version. Answered before any display is looked for, so they work on a
// console, over ssh and in a package's checks alike.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "saver/core/startup/CommandLine.h"

namespace dalvane::core {

// A double-dash option nobody knows: the usage goes to stderr with this
// status, as command-line tools do for a wrong call.
inline constexpr int kUsageErrorStatus = 2;

// The usage, for --help on stdout and after a wrong option on stderr.
std::string UsageText();
// One line: the program, the product and the version.
std::string VersionText();

// --help and --version print on `out` and give 0; an unknown double-dash
// option is named on `err`, followed by the usage, and gives
// kUsageErrorStatus. Nothing for every other command line, which runs.
std::optional<int> AnswerProgramQuestions(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace dalvane::core
