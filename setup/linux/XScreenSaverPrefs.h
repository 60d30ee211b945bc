// Registers the saver in the text of ~/.xscreensaver: one entry in the
// programs list, selected, mode "one"; every other line is left as it was.
#pragma once

#include <string>
#include <string_view>

namespace dalvane::setup {

// The daemon reads each programs entry as a shell command, so a path is
// written only when every character is a plain path character.
bool IsPlainCommandWord(std::string_view word);

// Returns `prefs` (empty for a missing file) with `saverPath` registered.
// An entry already running `saverPath` (or a bare "dalvane") is reused, with
// any options the settings program added, and enabled if it was disabled.
std::string RegisterSaverInPrefs(std::string_view prefs, std::string_view saverPath);

}  // namespace dalvane::setup
