// The preview: the built-in picture drawn one to one into a window of
// another program, twice, half a second apart.
#pragma once

#include "resources/Resources.h"

#include <X11/Xlib.h>

#include <string>

namespace dalvane::x11 {

struct PreviewResult {
  int status = 0;
  std::string error;  // one line for stderr when status is not 0
};

// Waits (event-driven) until `target` is viewable, then draws. A window that
// does not exist or is destroyed while waiting ends with status 1.
PreviewResult RunPreview(Display* display, Window target, const resources::IndexedImage& picture);

}  // namespace dalvane::x11
