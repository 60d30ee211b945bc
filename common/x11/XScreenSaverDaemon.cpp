#include "common/x11/XScreenSaverDaemon.h"

#include <X11/Xatom.h>

namespace dalvane::common {

// The daemon marks one top-level window with this property; its own command
// tool finds it the same way.
bool XScreenSaverDaemonRuns(Display* display) {
  if (display == nullptr) return false;
  const Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", True);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (version == None || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return false;
  }
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], version, 0, 0, False, XA_STRING, &type, &format, &items, &remaining,
                           &data) == Success) {
      found = type != None;
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace dalvane::common
