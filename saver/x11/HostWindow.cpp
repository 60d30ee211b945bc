/*
 * Asks the window manager's root property for the active window first and falls back to the X
 * input focus when that yields nothing.
 */
#include "saver/x11/HostWindow.h"

#include <X11/Xatom.h>

namespace dalvane::x11 {

Window ActiveWindow(Display* display) {
  // With True, an atom nobody has interned gives None, and the read is skipped.
  const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
  if (active != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success) {
      Window window = 0;
      if (type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        // Xlib hands over 32-bit items as unsigned longs, even where those have 64 bits.
        window = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
      }
      if (data != nullptr) XFree(data);
      if (window != 0) return window;
    }
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // PointerRoot and None are no windows to give the focus back to.
  return focus == PointerRoot || focus == None ? 0 : focus;
}

}  // namespace dalvane::x11
