// The preview in the Display Properties' little window, twice, half a second
// apart: the user's library fitted to the window when one is set, else the
// built-in picture drawn unscaled at the window's top-left.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "saver/core/pictures/Image.h"

namespace dalvane::win32 {

inline constexpr const char* kPreviewBitmapName = "PREVIEW";

// The library's picture for a window of this size; nothing without one.
using LibraryPicture = std::function<std::optional<core::Image>(int width, int height)>;

// Returns the exit status: 0, or 1 when the handle names no window (or the
// window went away before it became visible), which would otherwise be
// waited for forever.
int RunPreview(HINSTANCE instance, HWND window, const LibraryPicture& library = {});

}  // namespace dalvane::win32
