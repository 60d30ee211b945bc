// The slide show inside a window that a screen saver daemon or its settings
// program owns: no window of our own, no grabs, no input ending. The daemon
// ends the show with SIGTERM.
#pragma once

// Our own headers come before Xlib's, whose macros would rewrite names in them.
#include "saver/core/startup/DaemonOptions.h"
#include "saver/core/session/ShowSession.h"

#include <X11/Xlib.h>

namespace dalvane::x11 {

// Runs the session's show in the window the options name (the root window
// when they name none) until SIGTERM, the window's destruction or the loss
// of the X connection; returns the exit status. The session's settings are
// loaded already.
int RunDaemonWindowShow(Display* display, core::ShowSession& session, const core::DaemonOptions& options);

}  // namespace dalvane::x11
