// The command line of the resident idle start: "--idle", and with it
// "--idle-after SECONDS" in the place of the settings' idle minutes.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace dalvane::core {

// The longest --idle-after: the settings' longest idle time.
inline constexpr int kIdleAfterMaxSeconds = 120 * 60;

struct IdleCommand {
  std::optional<int> afterSeconds;
  std::optional<std::string> error;
};

// Whether the command line asks for the idle start: its first argument is
// --idle or --idle-after (one dash too). The screen saver's own switches
// never start with either.
bool IsIdleCommand(std::span<const std::string> arguments);

// Reads the idle start's options; every other argument is an error, as is
// an --idle-after without a whole number of seconds from 1 to the longest.
IdleCommand ParseIdleCommand(std::span<const std::string> arguments);

}  // namespace dalvane::core
