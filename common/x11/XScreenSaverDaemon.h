// Whether an XScreenSaver daemon serves an X display: the setup tool leaves
// such a display's own saver alone, and the idle start leaves it to the daemon.
#pragma once

#include <X11/Xlib.h>

namespace dalvane::common {

bool XScreenSaverDaemonRuns(Display* display);

}  // namespace dalvane::common
