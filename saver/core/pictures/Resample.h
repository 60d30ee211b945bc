// Scaling a photo into a rectangle with a filter fit for photos: a tent
// filter widened to the reduction when shrinking (each output pixel averages
// the input pixels it covers, so fine detail does not turn into moire), and
// bilinear when enlarging. The same code on every platform, so a picture
// looks the same everywhere.
#pragma once

#include <atomic>
#include <cstddef>

#include "effects/Canvas.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {

// Rows of pixels in a decoder's own buffer, `stride` pixels apart: read in
// place rather than copied into an Image first.
struct PixelRows {
  const Pixel* first = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;

  const Pixel* Row(int y) const { return first + y * stride; }
};

// Scales the whole picture onto dst, writing only the pixels of the frame
// that lie inside both dst and clip. False (and the frame partly written)
// when `cancel` was set on the way.
bool ResampleInto(Image& frame, const PixelRows& picture, const fx::Rect& dst, const fx::Rect& clip,
                  const std::atomic<bool>* cancel = nullptr);
bool ResampleInto(Image& frame, const Image& picture, const fx::Rect& dst, const fx::Rect& clip,
                  const std::atomic<bool>* cancel = nullptr);

}  // namespace dalvane::core
