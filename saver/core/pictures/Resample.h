// Scaling a photo into a rectangle with a filter fit for photos: a tent
// filter widened to the reduction when shrinking (each output pixel averages
// the input pixels it covers, so fine detail does not turn into moire), and
// bilinear when enlarging. The same code on every platform, so a picture
// looks the same everywhere.
#pragma once

#include <atomic>

#include "effects/Canvas.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {

// Scales the whole picture onto dst, writing only the pixels of the frame
// that lie inside both dst and clip. False (and the frame partly written)
// when `cancel` was set on the way.
bool ResampleInto(Image& frame, const Image& picture, const fx::Rect& dst, const fx::Rect& clip,
                  const std::atomic<bool>* cancel = nullptr);

}  // namespace dalvane::core
