// The preview: a picture drawn one to one into a window of another program,
// twice, half a second apart: the user's library fitted to the window when
// one is set, else the built-in picture.
#pragma once

// Our own headers come before Xlib's, whose macros would rewrite names in them.
#include "resources/Resources.h"
#include "saver/core/pictures/Image.h"

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>

namespace dalvane::x11 {

struct PreviewResult {
  int status = 0;
  std::string error;  // one line for stderr when status is not 0
};

// The library's picture for a window of this size; nothing without one.
using LibraryPicture = std::function<std::optional<core::Image>(int width, int height)>;

// Waits (event-driven) until `target` is viewable, then draws. A window that
// does not exist or is destroyed while waiting ends with status 1.
PreviewResult RunPreview(Display* display, Window target, const resources::IndexedImage& picture,
                         const LibraryPicture& library = {});

}  // namespace dalvane::x11
