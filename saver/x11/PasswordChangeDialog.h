// Changing the user's password through PAM in a small dialog owned by the
// caller's window. PAM runs on a worker thread; each of its questions is
// asked in the dialog and the answer handed back.
#pragma once

#include <X11/Xlib.h>

namespace dalvane::x11 {

// Returns when the dialog closes: by itself after a successful change, or
// when the user closes it.
void RunPasswordChangeDialog(Window owner);

}  // namespace dalvane::x11
