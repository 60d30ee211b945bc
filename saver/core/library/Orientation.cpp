#include "saver/core/library/Orientation.h"

#include <algorithm>

namespace dalvane::core {
namespace {

// Where an upright pixel comes from: swap x and y first (for the quarter
// turns), then mirror across either axis of the stored picture.
struct Mapping {
  bool transpose;
  bool mirrorX;
  bool mirrorY;
};

constexpr Mapping kMappings[9] = {
    {false, false, false},  // (unused)
    {false, false, false},  // 1 upright
    {false, true, false},   // 2 mirrored left to right
    {false, true, true},    // 3 upside down
    {false, false, true},   // 4 mirrored top to bottom
    {true, false, false},   // 5 mirrored across the main diagonal
    {true, false, true},    // 6 stored a quarter turn anticlockwise: turn clockwise
    {true, true, true},     // 7 mirrored across the other diagonal
    {true, true, false},    // 8 stored a quarter turn clockwise: turn anticlockwise
};

}  // namespace

Image Orient(Image picture, int orientation) {
  if (orientation <= 1 || orientation > 8 || picture.Empty()) return picture;
  const Mapping& map = kMappings[orientation];
  Image upright = map.transpose ? Image(picture.height, picture.width) : Image(picture.width, picture.height);
  for (int y = 0; y < upright.height; ++y) {
    Pixel* out = upright.Row(y);
    for (int x = 0; x < upright.width; ++x) {
      int sourceX = map.transpose ? y : x;
      int sourceY = map.transpose ? x : y;
      if (map.mirrorX) sourceX = picture.width - 1 - sourceX;
      if (map.mirrorY) sourceY = picture.height - 1 - sourceY;
      out[x] = picture.At(sourceX, sourceY);
    }
  }
  return upright;
}

}  // namespace dalvane::core
