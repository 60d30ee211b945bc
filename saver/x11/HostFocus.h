// Owning a dialog by a window of another program, and handing that window
// its focus back afterwards.
#pragma once

#include <X11/Xlib.h>

namespace dalvane::x11 {

// WM_TRANSIENT_FOR the host and _NET_WM_STATE_MODAL, both as properties (read
// when the window manager sees the window) and as a state change request
// (for a window manager that already manages it).
void MakeTransientAndModal(Display* display, Window dialog, Window host);

// Asks the window manager to activate our window and gives it the input focus.
void TakeFocus(Display* display, Window window);

// Activates the host through the window manager and sets the input focus on
// it; a host that has gone away meanwhile is ignored.
void ReturnFocusTo(Display* display, Window host);

}  // namespace dalvane::x11
