// The preview in the Display Properties' little window: the built-in picture
// drawn unscaled at the window's top-left, twice, half a second apart.
#pragma once

#include <windows.h>

namespace dalvane::win32 {

inline constexpr const char* kPreviewBitmapName = "PREVIEW";

// Returns the exit status: 0, or 1 when the handle names no window (or the
// window went away before it became visible), which would otherwise be
// waited for forever.
int RunPreview(HINSTANCE instance, HWND window);

}  // namespace dalvane::win32
