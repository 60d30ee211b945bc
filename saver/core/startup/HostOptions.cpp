/*
 * Reads the command line of a show that runs in a host's place into a HostParse, lays its options
 * over the saver's settings, and finds the picture folder in a daemon's preferences text.
 * ParseHostOptions goes through the arguments once and notes problems in parse.error without
 * stopping, so a later error replaces an earlier one. The folder DaemonPictureFolder returns has
 * the type ApplyHostLibraryOptions takes as its last resort, after the command line and the
 * settings.
 */
#include "saver/core/startup/HostOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace dalvane::core {

namespace {

// The double dash is tested first, since "--root" also starts with a single one. Without any dash
// the name is empty and matches no option.
std::string_view WithoutDashes(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  return {};
}

// Compares case-sensitively and returns the first entry that matches, or nothing for an unlisted
// word.
template <typename Mode>
std::optional<Mode> ParseChoice(std::string_view text, std::initializer_list<std::pair<std::string_view, Mode>> table) {
  for (const auto& [name, mode] : table) {
    if (name == text) return mode;
  }
  return std::nullopt;
}

// One library option and its value; false when it is not one.
bool ParseLibraryOption(std::string_view name, const std::optional<std::string>& value, HostParse& parse) {
  HostOptions& options = parse.options;
  if (name == "folder") {
    if (value && !value->empty()) options.folder = *value;
    else parse.error = "--folder needs a folder";
  } else if (name == "fit") {
    // A bad or missing value also clears a fit given earlier: after "--fit fill --fit x" the
    // option is empty and the error is set.
    options.fit = value ? ParseChoice<FitMode>(*value, {{"fit", FitMode::Fit}, {"fill", FitMode::Fill},
                                                        {"stretch", FitMode::Stretch}})
                        : std::nullopt;
    if (!options.fit) parse.error = "--fit needs fit, fill or stretch";
  } else if (name == "caption") {
    options.caption = value ? ParseChoice<CaptionMode>(*value, {{"none", CaptionMode::None},
                                                                {"name", CaptionMode::Name},
                                                                {"date", CaptionMode::Date}})
                            : std::nullopt;
    if (!options.caption) parse.error = "--caption needs none, name or date";
  } else {
    return false;
  }
  return true;
}

// Only the first text is lowered, so the second must already be in lower case. The size test comes
// first because std::equal reads as many characters from it as the first text has.
bool EqualsAnyCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           // The cast matters: std::tolower is undefined for a negative char, which a byte above
           // 127 can be.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// from_chars stops at the first character that does not fit, so the end is compared too: "30s"
// stops after "30" and is refused. No range beyond that of int is checked.
std::optional<int> ParseSmallNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

namespace {

// The place a show option names, if it names one.
std::optional<ShowPlace> PlaceNamed(std::string_view name) {
  if (name == "root" || name == "window-id") return ShowPlace::XWindow;
  if (name == "wayland") return ShowPlace::WaylandShow;
  if (name == "wayland-background") return ShowPlace::WaylandBackground;
  return std::nullopt;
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
    // The place is compared before this argument sets hosted, so the first show option cannot
    // clash with the initial place.
    if (const std::optional<ShowPlace> place = PlaceNamed(name)) {
      // One show, in one place.
      if (parse.hosted && *place != parse.place) parse.error = "--" + std::string(name) + " goes with no other show";
      parse.place = *place;
    }
    if (name == "root") {
      parse.hosted = root = true;
    } else if (name == "wayland" || name == "wayland-background") {
      parse.hosted = true;
    } else if (name == "window-id") {
      parse.hosted = true;
      parse.options.window = hasValue ? ParseWindowId(arguments[++i], WindowIdSyntax::DecimalOrHex) : std::nullopt;
      if (!parse.options.window) parse.error = "--window-id needs a window id (decimal or 0x hex)";
    } else if (name == "delay" || name == "speed") {
      if (!hostOnly) hostOnly = "--" + std::string(name);
      // The next argument is taken as the value whatever it looks like: "--delay --root" reads
      // "--root" as the number, fails, and does not count as --root.
      const std::optional<int> value = hasValue ? ParseSmallNumber(arguments[++i]) : std::nullopt;
      if (!value) parse.error = "--" + std::string(name) + " needs a number";
      (name == "delay" ? parse.options.delaySeconds : parse.options.speed) = value;
    } else if (name == "no-transitions") {
      if (!hostOnly) hostOnly = "--no-transitions";
      parse.options.noTransitions = true;
    } else if (name == "folder" || name == "fit" || name == "caption") {
      if (!hostOnly) hostOnly = "--" + std::string(name);
      ParseLibraryOption(name, hasValue ? std::optional<std::string>(arguments[++i]) : std::nullopt, parse);
    } else {
      // Anything else is the saver's own command line, never mixed with ours.
      if (i == 0) return HostParse{};
      // Reached only after a first argument that was an option: "--root /s" is an error, while "/s
      // --root" has already returned as not hosted.
      parse.error = "unknown option '" + arguments[i] + "'";
    }
  }
  // Waits for the end of the loop, as the show option may follow: "--fit fill --wayland" is fine,
  // "--fit fill" alone is not.
  if (!parse.hosted && hostOnly) {
    // Said alone, these would start nothing at all and end as if all went well.
    parse.hosted = true;
    parse.error = *hostOnly + " needs --root, --window-id, --wayland or --wayland-background";
    return parse;
  }
  if (!parse.hosted) return HostParse{};
  // The environment's window counts only for --root, and only when --window-id gave none.
  if (root && !parse.options.window && screensaverWindow) {
    parse.options.window = ParseWindowId(*screensaverWindow, WindowIdSyntax::DecimalOrHex);
    if (!parse.options.window) parse.error = "XSCREENSAVER_WINDOW does not name a window";
  }
  return parse;
}

// An absent option leaves the setting as it was. --delay goes to spnSpeed and --speed to the track
// speed, so the two are easily swapped.
void ApplyHostOptions(const HostOptions& options, DialogModel& settings) {
  if (options.delaySeconds) settings.spnSpeed.SetValue(*options.delaySeconds);
  if (options.speed) settings.SetTrackSpeed(*options.speed);
  if (options.noTransitions) settings.SetTrackEffect(false);
}

void ApplyHostLibraryOptions(const HostOptions& options, LibrarySettings& library,
                             const std::optional<std::string>& daemonFolder) {
  // The daemon's folder is used only when no --folder was given and the library is not enabled
  // already. Fit and caption apply whichever folder wins.
  if (options.folder) {
    library.folder = *options.folder;
  } else if (!library.Enabled() && daemonFolder) {
    library.folder = *daemonFolder;
  }
  if (options.fit) library.fit = *options.fit;
  if (options.caption) library.caption = *options.caption;
}

// Reads "name: value" lines. Names must match exactly, with no blank before the colon, and a later
// line for the same name replaces an earlier one.
std::optional<std::string> DaemonPictureFolder(std::string_view preferences, std::string_view home) {
  std::optional<std::string> folder;
  bool chosen = false;
  while (!preferences.empty()) {
    const std::size_t end = preferences.find('\n');
    std::string_view line = preferences.substr(0, end);
    // The rest is cut off before the line is looked at, so the continue below cannot loop forever.
    // A last line without a newline leaves the rest empty.
    preferences = end == std::string_view::npos ? std::string_view() : preferences.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    // A resource file's yes, in any case, as X reads it.
    if (name == "chooseRandomImages") chosen = EqualsAnyCase(value, "true") || EqualsAnyCase(value, "on") ||
                                             EqualsAnyCase(value, "yes");
    if (name == "imageDirectory") folder = std::string(value);
  }
  // Decided after the whole text is read, since the two entries may come in either order. Without
  // a yes for random images the folder is ignored.
  if (!chosen || !folder || folder->empty()) return std::nullopt;
  // Keeps the slash: "~/Pictures" with home "/home/u" becomes "/home/u" plus "/Pictures". With an
  // empty home the text stays as written.
  if (folder->starts_with("~/") && !home.empty()) *folder = std::string(home) + folder->substr(1);
  return folder;
}

}  // namespace dalvane::core
