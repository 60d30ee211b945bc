// Which of the session's idle services the resident idle start listens to,
// and how it starts the show there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dalvane::core {

enum class IdleSource {
  IdleNotifier,       // ext_idle_notifier_v1: KWin, sway 1.8+, Hyprland, niri, labwc, wayfire
  KdeIdle,            // org_kde_kwin_idle: sway 1.7
  MutterIdleMonitor,  // org.gnome.Mutter.IdleMonitor on the session bus: GNOME on Wayland and on Xorg
  XServerSaver,       // the X server's own screen saver timer (MIT-SCREEN-SAVER)
};

struct XServerFacts {
  bool display = false;             // DISPLAY names a server that answers
  bool saverExtension = false;      // it has MIT-SCREEN-SAVER
  bool xscreensaverDaemon = false;  // an XScreenSaver daemon serves it
};

// What the session offers. The Wayland facts come with the connection; the
// bus and the X server are asked only when the choice gets to them.
struct IdleSessionProbe {
  bool waylandSession = false;  // a compositor answers on WAYLAND_DISPLAY
  bool idleNotifier = false;
  bool kdeIdle = false;
  std::function<bool()> mutterIdleMonitor = {};
  std::function<XServerFacts()> xServer = {};
};

struct IdleSourceChoice {
  std::optional<IdleSource> source;
  std::string_view why;  // when there is none
};

// The compositor's own notifications first (they know about its idle
// inhibitors), then GNOME's monitor (which knows about the session
// manager's), then the X server's timer. Under Wayland the X server is
// Xwayland, which hears only of X clients' input, so it is never used there.
IdleSourceChoice ChooseIdleSource(const IdleSessionProbe& probe);

// The show's command line for the session: the Wayland show in a Wayland
// session, the X11 show in an X session.
std::vector<std::string> ShowArguments(bool waylandSession);

}  // namespace dalvane::core
