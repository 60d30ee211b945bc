// The command line of a screen saver daemon's conventions: the show
// runs inside a window the daemon (or its settings program) hands over.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "saver/core/settings/DialogModel.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/startup/RunMode.h"

namespace dalvane::core {

struct DaemonOptions {
  // The window to draw into; nothing means "the root window".
  std::optional<WindowId> window;
  std::optional<int> delaySeconds;
  std::optional<int> speed;
  bool noTransitions = false;
  // The photo library: a folder, and how its pictures are shown.
  std::optional<std::string> folder = {};
  std::optional<FitMode> fit = {};
  std::optional<CaptionMode> caption = {};
};

// Where the show of such a command line runs.
enum class ShowPlace {
  XWindow,            // --root, --window-id: inside the daemon's X window
  WaylandShow,        // --wayland: full screen over every output, ended by input
  WaylandBackground,  // --wayland-background: on the background layer, taking no input
};

struct DaemonParse {
  bool daemonConventions = false;  // the command line follows a daemon's conventions
  ShowPlace place = ShowPlace::XWindow;
  std::optional<std::string> error;
  DaemonOptions options;
  // The first argument in an option's place that starts with "--" and is
  // none of these options (the first argument too, even when the rest is the
  // screen saver's own command line).
  std::optional<std::string> unknownLongOption;
};

// Recognises --window-id ID and --root (also with one dash), --wayland and
// --wayland-background, --delay N, --speed N, --no-transitions, --folder DIR,
// --fit fit|fill|stretch and --caption none|name|date|place|dateplace. IDs are decimal or
// "0x" hex. With --root the daemon names the window in XSCREENSAVER_WINDOW
// (passed in here). The screen saver switches (/s, /c, ...) are not the
// daemon's options: daemonConventions is false.
DaemonParse ParseDaemonOptions(std::span<const std::string> arguments, std::optional<std::string> screensaverWindow);

// The command line's settings take the place of the file's for this show.
void ApplyDaemonOptions(const DaemonOptions& options, DialogModel& settings);

// The library folder of a show in the daemon's window: --folder, else the settings file's,
// else the folder the daemon's own picture hacks use (`daemonFolder`).
void ApplyDaemonLibraryOptions(const DaemonOptions& options, LibrarySettings& library,
                             const std::optional<std::string>& daemonFolder);

}  // namespace dalvane::core
