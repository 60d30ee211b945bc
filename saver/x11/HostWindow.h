// The window that was active when the program started.
#pragma once

#include <X11/Xlib.h>

namespace dalvane::x11 {

// _NET_ACTIVE_WINDOW of the root when the window manager keeps it, else the
// window holding the input focus; 0 when there is none.
Window ActiveWindow(Display* display);

}  // namespace dalvane::x11
