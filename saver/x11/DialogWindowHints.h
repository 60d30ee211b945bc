// What the window manager is told about our dialogs: no taskbar or pager
// entry (the tool-window style of the desktop the dialogs come from), only
// a close box, and how thick a frame it put around a window.
#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace dalvane::x11 {

// _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER, and _MOTIF_WM_HINTS that offer
// moving and closing only (no minimise, maximise or resize). Set as
// properties and, for a window manager that already manages the window, as
// a state change request.
void MarkAsToolDialog(Display* display, Window window);

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The frame the window manager drew around the window (_NET_FRAME_EXTENTS),
// waiting up to `waitMilliseconds` for it to say; nothing when it does not
// (no window manager, or one that keeps no frames).
std::optional<FrameExtents> WaitForFrameExtents(Display* display, Window window, int waitMilliseconds);

}  // namespace dalvane::x11
