// What the show takes from a screen saver daemon's own preferences
// (~/.xscreensaver), read with the one X resource reader the setup tool uses too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dalvane::core {

// The folder the daemon's own picture hacks show: its imageDirectory, when
// chooseRandomImages is yes (True, On or Yes in any case, as X reads a
// resource's yes); a leading "~/" is the home folder.
std::optional<std::string> DaemonPictureFolder(std::string_view preferences, std::string_view home);

}  // namespace dalvane::core
