// The dialogs' message box, centred on the window it speaks for: Windows
// centres MessageBox on the screen, away from a page the user looks at.
#pragma once

#include <windows.h>

namespace dalvane::win32 {

// MessageBoxA, with the box centred on `owner` (on the screen when null).
int MessageBoxOverOwner(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace dalvane::win32
