// The places of a frame's photos and the sizes they are prepared at.
#include "saver/core/library/PhotoPlacing.h"

#include <algorithm>
#include <cmath>

#include "saver/core/motion/PanZoom.h"

namespace dalvane::core {
namespace {

// A length times a factor, rounded up: the room is never short of a pixel.
int Grown(int length, double factor) { return static_cast<int>(std::ceil(length * factor - 1e-9)); }

// A rectangle of this size with its middle as near `middle` as it can be
// while lying within `within` (which it is no larger than).
fx::Rect CentredWithin(fx::Size size, fx::Point middle, const fx::Rect& within) {
  const int left = std::clamp(middle.x - size.width / 2, within.left, within.right - size.width);
  const int top = std::clamp(middle.y - size.height / 2, within.top, within.bottom - size.height);
  return {left, top, left + size.width, top + size.height};
}

fx::Point Middle(const fx::Rect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

}  // namespace

std::vector<fx::Rect> PhotoTargets(fx::Size area, int photos) {
  if (photos < 2) return {{0, 0, area.width, area.height}};
  const int half = area.width / 2;
  return {{0, 0, half, area.height}, {area.width - half, 0, area.width, area.height}};
}

fx::Rect PreparedTarget(fx::Size upright, fx::Size area, bool pairPortraits) {
  const bool half = pairPortraits && TakesPairs(area) && IsPortrait(upright);
  return PhotoTargets(area, half ? 2 : 1).front();
}

PhotoPlacing PlacePhoto(fx::Size upright, const fx::Rect& target, FitMode fit, MotionMode motion) {
  const fx::Rect fitted = FitRect(upright, target, fit);
  PhotoPlacing placing;
  placing.place = fx::Intersection(fitted, target);
  const fx::Point origin{placing.place.left, placing.place.top};
  if (motion == MotionMode::None || placing.place.Empty()) {
    placing.prepared = fx::SizeOf(placing.place);
    placing.scaled = fx::Moved(fitted, -origin.x, -origin.y);
    return placing;
  }
  // The whole photo kMotionRoom times larger, about the same middle.
  const fx::Size grownSize{Grown(fitted.Width(), kMotionRoom), Grown(fitted.Height(), kMotionRoom)};
  const fx::Point middle = Middle(fitted);
  const fx::Rect grown{middle.x - grownSize.width / 2, middle.y - grownSize.height / 2,
                       middle.x - grownSize.width / 2 + grownSize.width, middle.y - grownSize.height / 2 + grownSize.height};
  // The pan goes along the longer side of what is kept; across it a view
  // never reaches past kMotionRoom times the place, along it a pan's
  // length further. The side along stays the longer, so the pan keeps its way.
  const bool vertical = IsPortrait(grownSize);
  const fx::Size place = fx::SizeOf(placing.place);
  const int acrossPlace = vertical ? place.width : place.height;
  const int alongPlace = vertical ? place.height : place.width;
  const int across = std::min(vertical ? grownSize.width : grownSize.height, Grown(acrossPlace, kMotionRoom));
  const int along = std::min(vertical ? grownSize.height : grownSize.width,
                             std::max(Grown(alongPlace, kMotionRoom * (1 + kLongestPan)), across + 1));
  const fx::Size kept = vertical ? fx::Size{across, along} : fx::Size{along, across};
  const fx::Rect window = CentredWithin(kept, Middle(placing.place), grown);
  placing.prepared = kept;
  placing.scaled = fx::Moved(grown, -window.left, -window.top);
  return placing;
}

std::uint64_t MostPreparedPixels(fx::Size area, MotionMode motion) {
  const std::uint64_t width = static_cast<std::uint64_t>(std::max(area.width, 0));
  const std::uint64_t height = static_cast<std::uint64_t>(std::max(area.height, 0));
  if (motion == MotionMode::None) return width * height;
  // Across its pan kMotionRoom times the longest place, along it a pan's
  // length more, or one pixel longer than across.
  const int longest = std::max(area.width, area.height);
  return static_cast<std::uint64_t>(Grown(longest, kMotionRoom)) *
         static_cast<std::uint64_t>(Grown(longest, kMotionRoom * (1 + kLongestPan)) + 1);
}

}  // namespace dalvane::core
