// A window onto an output's buffer in the frame's coordinates: the frame's
// pixel (x, y) lies at At(x, y), and only what lies inside `clip` may be
// written.
#pragma once

#include <cstdint>

#include "effects/Canvas.h"
#include "effects/Geometry.h"

namespace dalvane::wayland {

struct PixelView {
  std::uint32_t* data = nullptr;
  int stride = 0;      // pixels from one row to the next
  fx::Point origin;  // the frame point of the buffer's first pixel
  fx::Rect clip;       // in frame coordinates

  std::uint32_t* At(int x, int y) const {
    return data + static_cast<std::ptrdiff_t>(y - origin.y) * stride + (x - origin.x);
  }
};

}  // namespace dalvane::wayland
