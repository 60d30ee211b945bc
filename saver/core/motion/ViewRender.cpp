// The software view renderer: per column its source pixel and weight,
// worked out once per call; per row two source rows blended by a weight;
// two channels at a time in one word.
#include "saver/core/motion/ViewRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dalvane::core {

namespace {

constexpr std::uint32_t kRedBlue = 0x00FF00FFu;
constexpr std::uint32_t kGreen = 0x0000FF00u;

// Between a and b by w of 256.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t rb = (((a & kRedBlue) * (256 - w) + (b & kRedBlue) * w) >> 8) & kRedBlue;
  const std::uint32_t g = (((a & kGreen) * (256 - w) + (b & kGreen) * w) >> 8) & kGreen;
  return rb | g;
}

struct Tap {
  int at;          // the left (or upper) of the two source pixels
  std::uint32_t w;  // the weight of the right (or lower) one, of 256
};

// Where each of `count` output pixels from `first` samples the source,
// which covers `length` output pixels from `origin` with `size` source
// pixels from `start`: pixel centres map onto pixel centres.
std::vector<Tap> Taps(int first, int count, int origin, int length, double start, double size, int limit) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(count, 0)));
  const double step = size / length;
  for (int i = 0; i < count; ++i) {
    const double at = start + (first + i - origin + 0.5) * step - 0.5;
    const double clamped = std::clamp(at, 0.0, static_cast<double>(limit - 1));
    const int left = std::min(static_cast<int>(clamped), std::max(limit - 2, 0));
    const double fraction = std::clamp(clamped - left, 0.0, 1.0);
    taps[static_cast<std::size_t>(i)] = {left, static_cast<std::uint32_t>(std::lround(fraction * 256))};
  }
  return taps;
}

}  // namespace

void DrawView(const Image& photo, const ViewRect& view, Image& frame, const fx::Rect& place, const fx::Rect& clip,
              int alpha) {
  const fx::Rect cut = fx::Intersection(fx::Intersection(place, clip), frame.Bounds());
  if (cut.Empty() || photo.Empty() || view.width <= 0 || view.height <= 0 || alpha <= 0) return;
  const std::vector<Tap> columns =
      Taps(cut.left, cut.Width(), place.left, place.Width(), view.left, view.width, photo.width);
  const std::vector<Tap> rows = Taps(cut.top, cut.Height(), place.top, place.Height(), view.top, view.height, photo.height);
  const bool oneColumn = photo.width == 1;
  const bool oneRow = photo.height == 1;
  const auto a = static_cast<std::uint32_t>(std::min(alpha, kOpaqueAlpha));
  for (int y = cut.top; y < cut.bottom; ++y) {
    const Tap& row = rows[static_cast<std::size_t>(y - cut.top)];
    const Pixel* upper = photo.Row(row.at);
    const Pixel* lower = oneRow ? upper : photo.Row(row.at + 1);
    Pixel* out = frame.Row(y) + cut.left;
    for (const Tap& column : columns) {
      const int next = oneColumn ? column.at : column.at + 1;
      const std::uint32_t top = Mix(upper[column.at], upper[next], column.w);
      const std::uint32_t bottom = Mix(lower[column.at], lower[next], column.w);
      std::uint32_t value = Mix(top, bottom, row.w);
      if (a < static_cast<std::uint32_t>(kOpaqueAlpha)) value = Mix(*out, value, a);
      *out++ = kOpaque | value;
    }
  }
}

}  // namespace dalvane::core
