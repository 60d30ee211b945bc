// The About box, shown modally over its owner.
#pragma once

#include <windows.h>

namespace dalvane::win32 {

void RunAboutBox(HINSTANCE instance, HWND owner);

}  // namespace dalvane::win32
