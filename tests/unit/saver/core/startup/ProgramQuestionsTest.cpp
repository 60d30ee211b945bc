// --help, --version and unknown double-dash options on the Linux command
// line: what is printed where, and the exit status, before anything runs.
#include "saver/core/startup/ProgramQuestions.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace dalvane::core {
namespace {

enum class Printed { Nothing, Usage, Version, UnknownThenUsage };

struct QuestionCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<int> status;  // nothing: the command line runs
  Printed printed;
  const char* unknown = "";   // the option named on stderr
};

TEST(ProgramQuestions, Table) {
  const QuestionCase cases[] = {
      {"Help", {"--help"}, 0, Printed::Usage},
      {"Version", {"--version"}, 0, Printed::Version},
      {"HelpAfterASwitch", {"/s", "--help"}, 0, Printed::Usage},
      {"HelpAmongDaemonOptions", {"--root", "--delay", "3", "--help"}, 0, Printed::Usage},
      {"HelpBeforeVersion", {"--version", "--help"}, 0, Printed::Usage},
      {"UnknownFirst", {"--frobnicate"}, kUsageErrorStatus, Printed::UnknownThenUsage, "--frobnicate"},
      {"UnknownAfterRoot", {"--root", "--frobnicate"}, kUsageErrorStatus, Printed::UnknownThenUsage, "--frobnicate"},
      {"UnknownAfterAValue", {"--wayland", "--delay", "3", "--bogus"}, kUsageErrorStatus,
       Printed::UnknownThenUsage, "--bogus"},
      // Options are spelled in lower case, as the daemons write them.
      {"UpperCaseHelp", {"--HELP"}, kUsageErrorStatus, Printed::UnknownThenUsage, "--HELP"},
      // The screen saver convention keeps its own answers: a first argument
      // that names no mode ends quietly, a known one runs.
      {"SlashNamesNoMode", {"/x"}, std::nullopt, Printed::Nothing},
      {"DashNamesNoMode", {"-x"}, std::nullopt, Printed::Nothing},
      {"SingleDashHelpNamesNoMode", {"-help"}, std::nullopt, Printed::Nothing},
      {"Saver", {"/s"}, std::nullopt, Printed::Nothing},
      {"NoArgument", {}, std::nullopt, Printed::Nothing},
      {"X11Show", {"--x11"}, std::nullopt, Printed::Nothing},
      {"DaemonWindow", {"--root", "--no-transitions"}, std::nullopt, Printed::Nothing},
      // A known switch in the wrong place is an error of the run, with its own message.
      {"X11WithWayland", {"--wayland", "--x11"}, std::nullopt, Printed::Nothing},
      {"SingleDashUnknownAfterRoot", {"--root", "-q"}, std::nullopt, Printed::Nothing},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = ParseCommandLine(c.arguments, DaemonConventions{});
    std::ostringstream out, err;
    EXPECT_EQ(AnswerProgramQuestions(line, out, err), c.status);
    switch (c.printed) {
      case Printed::Nothing:
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "");
        break;
      case Printed::Usage:
        EXPECT_EQ(out.str(), UsageText());
        EXPECT_EQ(err.str(), "");
        break;
      case Printed::Version:
        EXPECT_EQ(out.str(), VersionText());
        EXPECT_EQ(err.str(), "");
        break;
      case Printed::UnknownThenUsage:
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "dalvane: unknown option '" + std::string(c.unknown) + "'\n" + UsageText());
        break;
    }
  }
}

TEST(ProgramQuestions, VersionNamesTheProduct) {
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("dalvane \\(Dalvane Lite\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << VersionText();
}

TEST(ProgramQuestions, UsageNamesEveryOptionTheParserTakes) {
  const std::string usage = UsageText();
  for (const char* option : {"/s", "/c", "/p ID", "/a ID", "--root", "--window-id ID", "--wayland",
                             "--wayland-background", "--x11", "--delay N", "--speed N", "--no-transitions",
                             "--folder DIR", "--fit fit|fill|stretch", "--caption none|name|date", "--help",
                             "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// Windows has no such questions: its screen saver has no console to answer on.
TEST(ProgramQuestions, NoneWithoutTheDaemonConventions) {
  for (const char* argument : {"--help", "--version", "--frobnicate"}) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>{argument});
    std::ostringstream out, err;
    EXPECT_EQ(AnswerProgramQuestions(line, out, err), std::nullopt) << argument;
    EXPECT_EQ(line.mode, RunMode::None) << argument;
  }
}

}  // namespace
}  // namespace dalvane::core
