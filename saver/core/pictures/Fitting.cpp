#include "saver/core/pictures/Fitting.h"

#include <algorithm>
#include <cstdint>

#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {
namespace {

// a * b / c rounded to the nearest, in 64 bits.
int ScaleRounded(int a, int b, int c) {
  return static_cast<int>((std::int64_t{a} * b + c / 2) / std::max(c, 1));
}

fx::Rect Centred(const fx::Rect& target, int width, int height) {
  const int left = target.left + (target.Width() - width) / 2;
  const int top = target.top + (target.Height() - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace

fx::Rect FitRect(fx::Size picture, const fx::Rect& target, FitMode mode) {
  // The program's own pictures land the same way, on every monitor.
  if (mode == FitMode::Stretch) return PictureRectIn(target);
  const int width = std::max(picture.width, 1);
  const int height = std::max(picture.height, 1);
  // Comparing the shapes in integers: is the picture flatter than the target?
  const bool flatter = std::int64_t{width} * target.Height() > std::int64_t{height} * target.Width();
  // Fit matches the side that would overflow, Fill the side that would fall short.
  const bool matchWidth = (mode == FitMode::Fit) == flatter;
  if (matchWidth) {
    return Centred(target, target.Width(), std::max(1, ScaleRounded(height, target.Width(), width)));
  }
  return Centred(target, std::max(1, ScaleRounded(width, target.Height(), height)), target.Height());
}

}  // namespace dalvane::core
