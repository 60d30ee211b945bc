// Turning a decoded picture upright by its EXIF orientation (1..8).
#pragma once

#include "saver/core/pictures/Image.h"

namespace dalvane::core {

// Orientations 5 to 8 turn the picture a quarter: width and height swap.
constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The picture as it is meant to be seen. 1 and anything out of range give
// the picture back unchanged.
Image Orient(Image picture, int orientation);

}  // namespace dalvane::core
