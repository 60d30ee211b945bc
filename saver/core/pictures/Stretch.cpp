#include "saver/core/pictures/Stretch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dalvane::core {
namespace {

// Source index sampled for destination index i of n, taken at the centre of
// the destination pixel so both edges of the picture are reached evenly.
int SourceIndex(int i, int n, int sourceSize) {
  const std::int64_t centre = 2 * std::int64_t{i} + 1;
  return static_cast<int>(centre * sourceSize / (2 * std::int64_t{n}));
}

}  // namespace

int VerticalOffset(int width, int height) {
  const int fourThirdsHeight = static_cast<int>(std::trunc(width * 0.75));
  return (height - fourThirdsHeight) / 2;  // C++ division rounds toward zero, as div does
}

fx::Rect PictureRect(int width, int height) {
  const int offset = VerticalOffset(width, height);
  return fx::Rect{0, offset, width, height - offset};
}

fx::Rect PictureRectIn(const fx::Rect& area) {
  return fx::Moved(PictureRect(area.Width(), area.Height()), area.left, area.top);
}

void StretchInto(Image& frame, const Image& picture, const fx::Rect& dst) {
  StretchInto(frame, picture, dst, {0, 0, frame.width, frame.height});
}

void StretchInto(Image& frame, const Image& picture, const fx::Rect& dst, const fx::Rect& clip) {
  const fx::Rect cut = fx::Intersection(fx::Intersection(dst, clip), frame.Bounds());
  if (picture.Empty() || cut.Empty()) return;
  const auto [left, top, right, bottom] = cut;

  std::vector<int> columnMap(static_cast<std::size_t>(right - left));
  for (int x = left; x < right; ++x) {
    columnMap[static_cast<std::size_t>(x - left)] = SourceIndex(x - dst.left, dst.Width(), picture.width);
  }
  const std::size_t rowBytes = columnMap.size() * sizeof(Pixel);
  // A picture as wide as the screen, the usual case, copies whole rows.
  const bool sameWidth = dst.Width() == picture.width;
  int previousSource = -1;
  for (int y = top; y < bottom; ++y) {
    const int source = SourceIndex(y - dst.top, dst.Height(), picture.height);
    Pixel* out = frame.Row(y) + left;
    if (source == previousSource) {
      // Enlarging repeats rows: copy the one just made.
      std::memcpy(out, frame.Row(y - 1) + left, rowBytes);
      continue;
    }
    const Pixel* in = picture.Row(source);
    if (sameWidth) {
      std::memcpy(out, in + (left - dst.left), rowBytes);
    } else {
      for (std::size_t i = 0; i < columnMap.size(); ++i) out[i] = in[columnMap[i]];
    }
    previousSource = source;
  }
}

void ComposeInto(Image& frame, const Image& picture, const fx::Rect& area) {
  const fx::Rect rect = PictureRectIn(area);
  const fx::Rect cut = fx::Intersection(area, frame.Bounds());
  // Black only where the picture will not land: the stretch overwrites the
  // rest, and filling a whole screen first would cost as much again.
  for (int y = cut.top; y < cut.bottom && !cut.Empty(); ++y) {
    Pixel* row = frame.Row(y);
    if (picture.Empty() || y < rect.top || y >= rect.bottom) {
      std::fill(row + cut.left, row + cut.right, kBlack);
    } else {
      std::fill(row + cut.left, row + std::clamp(rect.left, cut.left, cut.right), kBlack);
      std::fill(row + std::clamp(rect.right, cut.left, cut.right), row + cut.right, kBlack);
    }
  }
  StretchInto(frame, picture, rect, area);
}

void ComposeFrame(Image& frame, const Image& picture) { ComposeInto(frame, picture, frame.Bounds()); }

}  // namespace dalvane::core
