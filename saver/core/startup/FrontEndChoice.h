// Which display system a Linux show runs on, what it shows as on a Wayland
// compositor, and how a Wayland show that must ask for a password is kept
// from ending unchecked.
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
  bool waylandDisplay = false;                // WAYLAND_DISPLAY is set
  std::function<bool()> offersShowShell = {};  // layer shell, or xdg-shell windows to make full screen
};

// --x11 and --wayland decide; "/s" alone takes Wayland where the compositor
// has a shell the show can use (layer shell, else a full-screen window, as
// on GNOME), X11 elsewhere (Xwayland without a compositor we can use, a
// plain X session). Every other mode is X11's: the settings dialog, the
// preview and the daemon's window live there.
FrontEnd ChooseFrontEnd(const CommandLine& line, const DesktopProbe& desktop);

// The compositor's globals the full-screen show can be made of.
struct WaylandShells {
  bool layerShell = false;   // zwlr_layer_shell_v1
  bool xdgShell = false;     // xdg_wm_base
  bool sessionLock = false;  // ext_session_lock_v1
};

// How the full-screen Wayland show runs.
enum class WaylandShowKind {
  LayerShell,   // overlay surfaces; input ends the show
  Fullscreen,   // a full-screen window on each output (no layer shell: GNOME, weston, cage); input ends it
  SessionLock,  // lock surfaces; only the password ends it
  Refused,      // a password is required and nothing could hold the session
  NoShell,      // nothing to show on at all
};

WaylandShowKind DecideWaylandShow(bool passwordRequired, const WaylandShells& shells);

// Said on stderr when the show refuses, so that the idle daemon's own locker can take over.
inline constexpr std::string_view kNoSessionLockMessage =
    "a password is required to end the show, but this compositor offers no session lock "
    "(ext_session_lock_v1), so the show does not start";
// The same where the show would be an ordinary window (GNOME): the desktop's own lock locks there.
inline constexpr std::string_view kWindowCannotLockMessage =
    "a password is required to end the show, but this compositor offers no session lock "
    "(ext_session_lock_v1) and an ordinary window cannot hold the session, so the show does not start; "
    "let the desktop's own lock screen lock it (GNOME: Settings, Privacy, Screen, Automatic Screen Lock)";
inline constexpr std::string_view kNoShellMessage =
    "the compositor offers neither layer shell (zwlr_layer_shell_v1) nor windows (xdg_wm_base) to show on";

// What a refused show says, by what the compositor offered.
std::string_view RefusalMessage(const WaylandShells& shells);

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
