// Which display system a Linux show runs on, and how a Wayland show that must
// ask for a password is kept from ending unchecked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// What the X11 front end finds out about its X server.
struct XServerFacts {
  bool xwaylandExtension = false;       // the server has the XWAYLAND extension (Xwayland 23.1 on)
  std::vector<std::string> outputNames;  // its RandR outputs
};

// Xwayland says so with its extension where it has one; every version names
// its RandR outputs XWAYLAND0, XWAYLAND1, ... (Debian 12's 22.1 has no
// extension). WAYLAND_DISPLAY is not asked: it tells where the caller's
// session is, not which server DISPLAY names, and a show started without it
// on an Xwayland display is no safer.
bool IsXwayland(const XServerFacts& server);

// How the X11 full-screen show runs.
enum class X11ShowKind {
  Grabbed,  // the keyboard and pointer grabbed; refused later if a required grab fails
  Refused,  // a password is required and the server cannot keep the keys from other programs
};

// Under Xwayland the grabs hold only among X clients: the compositor still
// gives keys to its own windows and shortcuts, so a password typed there may
// reach another program, and keys may never reach the prompt.
X11ShowKind DecideX11Show(bool passwordRequired, const XServerFacts& server);

inline constexpr std::string_view kXwaylandPasswordMessage =
    "a password is required to end the show, but the X server is Xwayland, where the compositor keeps giving "
    "keys to other programs, so the show does not start (on GNOME, use GNOME's own screen lock)";

}  // namespace dalvane::core
