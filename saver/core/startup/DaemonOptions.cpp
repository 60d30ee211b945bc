/*
 * Reads a daemon's options in one pass over the arguments, then lays them over the settings in a
 * separate step. Parsing changes no settings: it fills optionals, and the two apply functions
 * leave a setting alone where its optional is empty, save for the fallback folder. An error does
 * not end the pass, and a later one replaces an earlier one. Whether the line follows a daemon's
 * conventions is known only after the last argument, since --delay may stand before --root.
 */
#include "saver/core/startup/DaemonOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace dalvane::core {

namespace {

// Without a leading dash the result is empty, which matches no option name, so "/s" or a bare word
// ends up in the unknown branch.
std::string_view WithoutDashes(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  return {};
}

// One library option and its value; false when it is not one.
bool ParseLibraryOption(std::string_view name, const std::optional<std::string>& value, DaemonParse& parse) {
  DaemonOptions& options = parse.options;
  if (name == "folder") {
    if (value && !value->empty()) options.folder = *value;
    else parse.error = "--folder needs a folder";
  } else if (name == "fit") {
    // A missing value and an unknown one both leave the optional empty, and so share one message.
    options.fit = value ? ParseFitMode(*value, NameCase::Lower) : std::nullopt;
    if (!options.fit) parse.error = "--fit needs fit, fill or stretch";
  } else if (name == "caption") {
    options.caption = value ? ParseCaptionMode(*value, NameCase::Lower) : std::nullopt;
    if (!options.caption) parse.error = "--caption needs none, name, date, place or dateplace";
  } else {
    return false;
  }
  return true;
}

// The whole text must be a number that fits an int: "12" passes, while "12s", "+5" and an empty
// text do not. "-5" passes too, as no range is checked here.
std::optional<int> ParseSmallNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The place a show option names, if it names one.
std::optional<ShowPlace> PlaceNamed(std::string_view name) {
  if (name == "root" || name == "window-id") return ShowPlace::XWindow;
  if (name == "wayland") return ShowPlace::WaylandShow;
  if (name == "wayland-background") return ShowPlace::WaylandBackground;
  return std::nullopt;
}

}  // namespace

DaemonParse ParseDaemonOptions(std::span<const std::string> arguments, std::optional<std::string> screensaverWindow) {
  DaemonParse parse;
  bool root = false;
  // An option that only means something inside the daemon's window.
  std::optional<std::string> daemonOnly;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view name = WithoutDashes(arguments[i]);
    const bool hasValue = i + 1 < arguments.size();
    // The default place must not count as a choice, so the clash is tested only once an earlier
    // option has set daemonConventions. --root with --window-id agrees, both being XWindow; --root
    // with --wayland is an error.
    if (const std::optional<ShowPlace> place = PlaceNamed(name)) {
      // One show, in one place.
      if (parse.daemonConventions && *place != parse.place) {
        parse.error = "--" + std::string(name) + " goes with no other show";
      }
      parse.place = *place;
    }
    if (name == "root") {
      parse.daemonConventions = root = true;
    } else if (name == "wayland" || name == "wayland-background") {
      parse.daemonConventions = true;
    } else if (name == "window-id") {
      parse.daemonConventions = true;
      // The value is consumed along with its option, so the loop never sees it as an option
      // itself; hasValue keeps the step inside the arguments.
      parse.options.window = hasValue ? ParseWindowId(arguments[++i], WindowIdSyntax::DecimalOrHex) : std::nullopt;
      if (!parse.options.window) parse.error = "--window-id needs a window id (decimal or 0x hex)";
    } else if (name == "delay" || name == "speed") {
      // The first such option is kept, to be named in the message after the loop.
      if (!daemonOnly) daemonOnly = "--" + std::string(name);
      const std::optional<int> value = hasValue ? ParseSmallNumber(arguments[++i]) : std::nullopt;
      if (!value) parse.error = "--" + std::string(name) + " needs a number";
      (name == "delay" ? parse.options.delaySeconds : parse.options.speed) = value;
    } else if (name == "no-transitions") {
      if (!daemonOnly) daemonOnly = "--no-transitions";
      parse.options.noTransitions = true;
    } else if (name == "folder" || name == "fit" || name == "caption") {
      if (!daemonOnly) daemonOnly = "--" + std::string(name);
      ParseLibraryOption(name, hasValue ? std::optional<std::string>(arguments[++i]) : std::nullopt, parse);
    } else {
      const bool longOption = arguments[i].starts_with("--");
      // Anything else is the saver's own command line, never mixed with ours.
      if (i == 0) {
        // Nothing has been parsed yet at the first argument, so a blank result hands the whole
        // line back to the caller.
        DaemonParse none;
        if (longOption) none.unknownLongOption = arguments[i];
        return none;
      }
      // Keeps the first unknown long option, whereas the error names the latest unknown argument.
      if (longOption && !parse.unknownLongOption) parse.unknownLongOption = arguments[i];
      parse.error = "unknown option '" + arguments[i] + "'";
    }
  }
  if (!parse.daemonConventions && daemonOnly) {
    // Said alone, these would start nothing at all and end as if all went well.
    parse.daemonConventions = true;
    parse.error = *daemonOnly + " needs --root, --window-id, --wayland or --wayland-background";
    return parse;
  }
  // Only an empty command line gets this far without daemonConventions: a known first argument
  // sets it or daemonOnly, and any other has already returned.
  if (!parse.daemonConventions) return DaemonParse{};
  // A window from --window-id wins over the daemon's variable. With neither, the window stays
  // empty, which means the root window.
  if (root && !parse.options.window && screensaverWindow) {
    parse.options.window = ParseWindowId(*screensaverWindow, WindowIdSyntax::DecimalOrHex);
    if (!parse.options.window) parse.error = "XSCREENSAVER_WINDOW does not name a window";
  }
  return parse;
}

void ApplyDaemonOptions(const DaemonOptions& options, DialogModel& settings) {
  // Tests whether the option was given, not its value, so "--delay 0" is handed on as 0.
  if (options.delaySeconds) settings.spnSpeed.SetValue(*options.delaySeconds);
  if (options.speed) settings.SetTrackSpeed(*options.speed);
  // Can only switch transitions off; without the option the saved choice stands.
  if (options.noTransitions) settings.SetTrackEffect(false);
}

void ApplyDaemonLibraryOptions(const DaemonOptions& options, LibrarySettings& library,
                             const std::optional<std::string>& daemonFolder) {
  if (options.folder) {
    library.folder = *options.folder;
  } else if (!library.Enabled() && daemonFolder) {
    library.folder = *daemonFolder;
  }
  // Applied whichever folder was chosen above, so --fit alone also changes how the settings file's
  // folder is shown.
  if (options.fit) library.fit = *options.fit;
  if (options.caption) library.caption = *options.caption;
}

}  // namespace dalvane::core
