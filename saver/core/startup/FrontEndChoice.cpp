#include "saver/core/startup/FrontEndChoice.h"

namespace dalvane::core {

FrontEnd ChooseFrontEnd(const CommandLine& line, const DesktopProbe& desktop) {
  if (line.frontEnd == FrontEndChoice::X11) return FrontEnd::X11;
  if (line.frontEnd == FrontEndChoice::Wayland) return FrontEnd::Wayland;
  if (line.mode != RunMode::Saver || !desktop.waylandDisplay) return FrontEnd::X11;
  return desktop.offersShowShell && desktop.offersShowShell() ? FrontEnd::Wayland : FrontEnd::X11;
}

WaylandShowKind DecideWaylandShow(bool passwordRequired, const WaylandShells& shells) {
  if (passwordRequired) {
    // Neither an overlay surface nor a window holds the session: other
    // clients and the compositor's own key bindings still work beside them,
    // so neither is a place for a password.
    return shells.sessionLock ? WaylandShowKind::SessionLock : WaylandShowKind::Refused;
  }
  if (shells.layerShell) return WaylandShowKind::LayerShell;
  return shells.xdgShell ? WaylandShowKind::Fullscreen : WaylandShowKind::NoShell;
}

std::string_view RefusalMessage(const WaylandShells& shells) {
  return shells.layerShell ? kNoSessionLockMessage : kWindowCannotLockMessage;
}

bool IsXwayland(const XServerFacts& server) {
  if (server.xwaylandExtension) return true;
  for (const std::string& name : server.outputNames) {
    if (name.rfind("XWAYLAND", 0) == 0) return true;
  }
  return false;
}

X11ShowKind DecideX11Show(bool passwordRequired, const XServerFacts& server) {
  return passwordRequired && IsXwayland(server) ? X11ShowKind::Refused : X11ShowKind::Grabbed;
}

}  // namespace dalvane::core
