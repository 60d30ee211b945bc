/*
 * Two table-driven checks cover how the idle start's command line is read. IsIdleCommand judges by
 * the first argument alone whether a line asks for the idle start, and ParseIdleCommand then reads
 * the whole line into optional seconds and an optional error. The first step is the looser one: a
 * line starting with --idle-after counts as an idle command, yet is refused by the second when
 * --idle does not follow.
 */
#include "saver/core/idle/IdleCommand.h"

#include <gtest/gtest.h>

#include <vector>

namespace dalvane::core {
namespace {

TEST(IdleCommand, OnlyAFirstIdleOptionAsksForTheIdleStart) {
  using Args = std::vector<std::string>;
  EXPECT_TRUE(IsIdleCommand(Args{"--idle"}));
  EXPECT_TRUE(IsIdleCommand(Args{"-idle"}));
  EXPECT_TRUE(IsIdleCommand(Args{"--idle-after", "5"}));
  // The saver's own switches and the daemon's options stay theirs.
  for (const Args& other : {Args{}, Args{"/s"}, Args{"idle"}, Args{"/s", "--idle"}, Args{"--idler"},
                            Args{"--wayland"}, Args{"-i"}}) {
    EXPECT_FALSE(IsIdleCommand(other)) << (other.empty() ? "(none)" : other.front());
  }
}

struct CommandCase {
  std::vector<std::string> arguments;
  std::optional<int> afterSeconds;
  bool error;
};

TEST(IdleCommand, ReadsIdleAfterAndRefusesTheRest) {
  const CommandCase cases[] = {
      {{"--idle"}, std::nullopt, false},
      {{"--idle", "--idle-after", "2"}, 2, false},
      {{"--idle-after", "90", "-idle"}, 90, false},
      {{"--idle", "--idle-after", "7200"}, 7200, false},  // the settings' longest time
      {{"--idle", "--idle-after", "7201"}, std::nullopt, true},
      {{"--idle", "--idle-after", "0"}, std::nullopt, true},
      {{"--idle", "--idle-after", "-3"}, std::nullopt, true},
      {{"--idle", "--idle-after", "5s"}, std::nullopt, true},
      {{"--idle", "--idle-after"}, std::nullopt, true},
      {{"--idle-after", "5"}, 5, true},  // without --idle it would start nothing
      {{"--idle", "/s"}, std::nullopt, true},
      {{"--idle", "--wayland"}, std::nullopt, true},
  };
  // Both spellings and either order of the options must read alike. The accepted seconds reach
  // 7200 inclusive, so 7201 is an error rather than clamped, as is 0.
  for (const CommandCase& c : cases) {
    const IdleCommand command = ParseIdleCommand(c.arguments);
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    EXPECT_EQ(command.error.has_value(), c.error) << line << command.error.value_or("");
    // A refused line promises nothing about its seconds, so they are compared only for accepted
    // rows.
    if (!c.error) {
      EXPECT_EQ(command.afterSeconds, c.afterSeconds) << line;
    }
  }
}

}  // namespace
}  // namespace dalvane::core
