#include "saver/core/startup/FrontEndChoice.h"

namespace dalvane::core {

FrontEnd ChooseFrontEnd(const CommandLine& line, const DesktopProbe& desktop) {
  if (line.frontEnd == FrontEndChoice::X11) return FrontEnd::X11;
  if (line.frontEnd == FrontEndChoice::Wayland) return FrontEnd::Wayland;
  if (line.mode != RunMode::Saver || !desktop.waylandDisplay) return FrontEnd::X11;
  return desktop.offersLayerShell && desktop.offersLayerShell() ? FrontEnd::Wayland : FrontEnd::X11;
}

WaylandShowKind DecideWaylandShow(bool passwordRequired, bool sessionLockOffered) {
  if (!passwordRequired) return WaylandShowKind::LayerShell;
  // An overlay surface holds no session: other clients and the compositor's
  // own key bindings still work under it, so it is no place for a password.
  return sessionLockOffered ? WaylandShowKind::SessionLock : WaylandShowKind::Refused;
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
