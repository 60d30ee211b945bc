// The XDG autostart entries the setup tool writes for the user, and how it
// tells whether an entry already starts the XScreenSaver daemon.
#pragma once

#include <string>
#include <string_view>

namespace dalvane::setup {

// The entry's file name, the same as the package's own (off) entry, which it
// takes the place of.
inline constexpr std::string_view kIdleStartEntryName = "dalvane-idle.desktop";
inline constexpr std::string_view kDaemonEntryName = "xscreensaver.desktop";

// `saver`: the installed saver's path, a plain command word.
std::string IdleStartEntry(std::string_view saver);
std::string XScreenSaverDaemonEntry();

// Whether the entry starts the daemon: its Exec runs a program named
// xscreensaver (with or without a folder), and it is not hidden.
bool StartsXScreenSaverDaemon(std::string_view entry);

}  // namespace dalvane::setup
