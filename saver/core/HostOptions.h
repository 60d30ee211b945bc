// The command line of a screen saver daemon's host conventions: the show
// runs inside a window the daemon (or its settings program) hands over.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "saver/core/DialogModel.h"
#include "saver/core/RunMode.h"

namespace dalvane::core {

struct HostOptions {
  // The window to draw into; nothing means "the root window".
  std::optional<WindowId> window;
  std::optional<int> delaySeconds;
  std::optional<int> speed;
  bool noTransitions = false;
};

struct HostParse {
  bool hosted = false;         // the command line asks for the host conventions
  std::optional<std::string> error;
  HostOptions options;
};

// Recognises --window-id ID and --root (also with one dash), --delay N,
// --speed N and --no-transitions. IDs are decimal or "0x" hex. With --root
// the daemon names the window in XSCREENSAVER_WINDOW (passed in here). The
// screen saver switches (/s, /c, ...) are not host options: hosted is false.
HostParse ParseHostOptions(std::span<const std::string> arguments, std::optional<std::string> screensaverWindow);

// The command line's settings take the place of the file's for this show.
void ApplyHostOptions(const HostOptions& options, DialogModel& settings);

}  // namespace dalvane::core
