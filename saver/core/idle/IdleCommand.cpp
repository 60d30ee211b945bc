/*
 * Reads the idle start's arguments from left to right into an IdleCommand and stops at the first
 * one it cannot use, with the reason in `error`. IsIdleCommand looks at the first argument alone,
 * so a line it accepts may still fail to parse.
 */
#include "saver/core/idle/IdleCommand.h"

#include <charconv>
#include <string_view>

namespace dalvane::core {
namespace {

std::string_view OptionName(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  // A word without a dash gets the empty name, which matches no option.
  return {};
}

std::optional<int> ParseSeconds(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so the end is checked too: "90" gives 90, "90s"
  // nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kIdleAfterMaxSeconds) return std::nullopt;
  return value;
}

}  // namespace

bool IsIdleCommand(std::span<const std::string> arguments) {
  if (arguments.empty()) return false;
  const std::string_view name = OptionName(arguments.front());
  return name == "idle" || name == "idle-after";
}

IdleCommand ParseIdleCommand(std::span<const std::string> arguments) {
  IdleCommand command;
  bool idle = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view name = OptionName(arguments[i]);
    if (name == "idle") {
      idle = true;
    } else if (name == "idle-after") {
      // `++i` consumes the value, so the loop does not read it as an option.
      command.afterSeconds = i + 1 < arguments.size() ? ParseSeconds(arguments[++i]) : std::nullopt;
      if (!command.afterSeconds) {
        command.error = "--idle-after needs a number of seconds from 1 to " + std::to_string(kIdleAfterMaxSeconds);
        return command;
      }
    } else {
      command.error = "unknown option '" + arguments[i] + "' (--idle takes only --idle-after SECONDS)";
      return command;
    }
  }
  if (!idle) command.error = "--idle-after goes with --idle";
  return command;
}

}  // namespace dalvane::core
