// The dialogs' message box: the text, an OK button, and the box centred over
// the window it speaks for, not at the pointer as FLTK's own would open.
#pragma once

#include <FL/Fl_Window.H>

#include <string>

namespace dalvane::x11 {

// Shows the message over `over`, modal, and returns once OK, Enter, Esc or
// the close box has closed it.
void ShowMessageOver(Fl_Window& over, const std::string& title, const std::string& message);

}  // namespace dalvane::x11
