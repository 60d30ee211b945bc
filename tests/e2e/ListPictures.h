// The build's four list pictures, and which of them a screen area shows:
// the X11 and Wayland show tests read their screenshots the same way.
#pragma once

#include <functional>

#include "saver/core/pictures/Image.h"

namespace dalvane::e2e {

// The pixel at (x, y) of the area, counted from its top left corner.
using AreaPixel = std::function<core::Pixel(int x, int y)>;

// Which list picture (1-4) the area of `width` x `height` shows whole,
// stretched to the area's own shape as the show does; 0 for none. A few
// points spread over the area must all match, so a picture still coming
// in block by block counts as none.
int ListPictureShown(const AreaPixel& at, int width, int height);

}  // namespace dalvane::e2e
