/*
 * Turns the argument list into a HostParse in one left-to-right pass, then settles what depends on
 * the whole line: whether hosting was asked for and which window to use. Errors are recorded while
 * the scan goes on, so a later error replaces an earlier one. ApplyHostOptions copies just the
 * options that were given into the dialog model.
 */
#include "saver/core/HostOptions.h"

#include <charconv>
#include <string_view>

namespace dalvane::core {

namespace {

// An argument without a leading dash gives an empty name, which matches no option.
std::string_view WithoutDashes(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  return {};
}

std::optional<int> ParseSmallNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12s" stops at the s and is refused, as is a value too big
  // for int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

HostParse ParseHostOptions(std::span<const std::string> arguments, std::optional<std::string> screensaverWindow) {
  HostParse parse;
  bool root = false;
  // An option that only means something inside a host window.
  std::optional<std::string> hostOnly;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view name = WithoutDashes(arguments[i]);
    const bool hasValue = i + 1 < arguments.size();
    if (name == "root") {
      parse.hosted = root = true;
    } else if (name == "window-id") {
      parse.hosted = true;
      // The next argument is taken as the value whatever it looks like, so "--window-id --root"
      // reads "--root" as the id.
      parse.options.window = hasValue ? ParseWindowId(arguments[++i], WindowIdSyntax::DecimalOrHex) : std::nullopt;
      if (!parse.options.window) parse.error = "--window-id needs a window id (decimal or 0x hex)";
    } else if (name == "delay" || name == "speed") {
      if (!hostOnly) hostOnly = "--" + std::string(name);
      const std::optional<int> value = hasValue ? ParseSmallNumber(arguments[++i]) : std::nullopt;
      if (!value) parse.error = "--" + std::string(name) + " needs a number";
      (name == "delay" ? parse.options.delaySeconds : parse.options.speed) = value;
    } else if (name == "no-transitions") {
      if (!hostOnly) hostOnly = "--no-transitions";
      parse.options.noTransitions = true;
    } else {
      // Anything else is the saver's own command line, never mixed with ours.
      if (i == 0) return HostParse{};
      parse.error = "unknown option '" + arguments[i] + "'";
    }
  }
  if (!parse.hosted && hostOnly) {
    // Said alone, these would start nothing at all and end as if all went well.
    parse.hosted = true;
    parse.error = *hostOnly + " needs --root or --window-id";
    return parse;
  }
  if (!parse.hosted) return HostParse{};
  // An id already parsed from --window-id wins over the daemon's; with neither, the window stays
  // empty, meaning the root window.
  if (root && !parse.options.window && screensaverWindow) {
    parse.options.window = ParseWindowId(*screensaverWindow, WindowIdSyntax::DecimalOrHex);
    if (!parse.options.window) parse.error = "XSCREENSAVER_WINDOW does not name a window";
  }
  return parse;
}

void ApplyHostOptions(const HostOptions& options, DialogModel& settings) {
  if (options.delaySeconds) settings.spnSpeed.SetValue(*options.delaySeconds);
  if (options.speed) settings.SetTrackSpeed(*options.speed);
  if (options.noTransitions) settings.SetTrackEffect(false);
}

}  // namespace dalvane::core
