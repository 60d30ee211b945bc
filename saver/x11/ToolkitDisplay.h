// Opening the X connection FLTK works on, in fewer round trips than FLTK's own.
#pragma once

#include <X11/Xlib.h>

#include <span>

namespace dalvane::x11 {

// The atoms FLTK 1.3 asks the server for one by one when it takes over a
// connection. Asked for together beforehand, they are answered from Xlib's
// atom cache, which spares the start some forty round trips.
std::span<const char* const> ToolkitAtomNames();

enum class InputMethod {
  Open,  // the desktop's, as FLTK opens it
  NotOpened,  // none: keys as the layout gives them (the password prompt opens its own)
};

// Opens the display as FLTK's own opening does (locale for input, error
// handlers that warn, or end the program when the connection is lost) and
// hands it to FLTK. Returns the toolkit's display when it is open already,
// nothing when there is no display to open.
Display* OpenToolkitDisplay(InputMethod inputMethod = InputMethod::Open);

// The input method server named while the toolkit takes the display over
// without one: a name no server has, so Xlib answers at once that there is
// none (an empty name or "none" would open its local method instead).
inline constexpr const char* kNoInputMethodModifiers = "@im=dalvane-no-input-method";

}  // namespace dalvane::x11
