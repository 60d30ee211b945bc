// The project's window classes, registered the one way: once per program,
// the arrow cursor, and the look each kind of window asks for.
#pragma once

#include <windows.h>

namespace dalvane::win32 {

struct WindowClassLook {
  HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  bool programIcon = true;  // the program's icon (resource 1) in the title bar
  UINT style = 0;
};

// Registers the class unless the program has it already.
void RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, const WindowClassLook& look = {});

// Runs the messages of a modal window until `closed` is set: its owner is
// disabled meanwhile and gets the foreground back afterwards; a quit that
// arrives meanwhile is passed on to the loop outside.
void RunModalLoop(HWND window, HWND owner, const bool& closed);

}  // namespace dalvane::win32
