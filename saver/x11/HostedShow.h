// The slide show inside a window that a screen saver daemon or its settings
// program owns: no window of our own, no grabs, no input ending. The daemon
// ends the show with SIGTERM.
#pragma once

#include "saver/core/HostOptions.h"

namespace dalvane::x11 {

// Runs until SIGTERM, the window's destruction or the loss of the X
// connection; returns the exit status.
int RunHostedShow(const core::HostOptions& options);

}  // namespace dalvane::x11
