#include "saver/core/pictures/Fitting.h"

#include <algorithm>
#include <cstdint>

#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {
namespace {

// The longest side a fitted picture is given. Only Fill on a picture tens
// of thousands of times longer than wide gets there (a 1 x 200 million
// picture filling a screen would be 10^11 long); it is cut to this, which
// leaves room in int for every sum made with it, and it still shows a
// sliver of itself.
constexpr std::int64_t kLongestSide = std::int64_t{1} << 28;

// a * b / c rounded to the nearest, in 64 bits, no longer than kLongestSide.
int ScaleRounded(int a, int b, int c) {
  return static_cast<int>(std::min((std::int64_t{a} * b + c / 2) / std::max(c, 1), kLongestSide));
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
