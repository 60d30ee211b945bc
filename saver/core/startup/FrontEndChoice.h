// Which display system a Linux show runs on, and how a Wayland show that must
// ask for a password is kept from ending unchecked.
#pragma once

#include <functional>
#include <string_view>

#include "saver/core/startup/CommandLine.h"

namespace dalvane::core {

enum class FrontEnd { X11, Wayland };

// What the desktop offers; the compositor is asked only when the choice
// depends on it.
struct DesktopProbe {
  bool waylandDisplay = false;                 // WAYLAND_DISPLAY is set
  std::function<bool()> offersLayerShell = {};  // the compositor has zwlr_layer_shell_v1
};

// --x11 and --wayland decide; "/s" alone takes Wayland where the compositor
// offers layer shell, X11 elsewhere (GNOME, Xwayland without a compositor we
// can use, a plain X session). Every other mode is X11's: the settings
// dialog, the preview and the daemon's window live there.
FrontEnd ChooseFrontEnd(const CommandLine& line, const DesktopProbe& desktop);

// How the full-screen Wayland show runs.
enum class WaylandShowKind {
  LayerShell,   // overlay surfaces; input ends the show
  SessionLock,  // lock surfaces; only the password ends it
  Refused,      // a password is required and nothing could hold the session
};

WaylandShowKind DecideWaylandShow(bool passwordRequired, bool sessionLockOffered);

// Said on stderr when the show refuses, so that the idle daemon's own locker can take over.
inline constexpr std::string_view kNoSessionLockMessage =
    "a password is required to end the show, but this compositor offers no session lock "
    "(ext_session_lock_v1), so the show does not start";

}  // namespace dalvane::core
