// The pan-and-zoom path.
#include "saver/core/motion/PanZoom.h"

#include <algorithm>

namespace dalvane::core {

namespace {

struct Extent {
  double width;
  double height;
};

// The view at its largest: the place's shape, as large as the photo allows.
// At its smallest it is kMotionRoom times smaller, the place's own size.
Extent LargestView(const MotionPlan& plan) {
  const double placeAspect = static_cast<double>(plan.place.width) / std::max(1, plan.place.height);
  Extent view{static_cast<double>(plan.photo.width), plan.photo.width / placeAspect};
  if (view.height > plan.photo.height) view = {plan.photo.height * placeAspect, static_cast<double>(plan.photo.height)};
  return view;
}

}  // namespace

MotionPlan PlanMotion(fx::Size photo, fx::Size place, unsigned turn) {
  MotionPlan plan;
  plan.photo = photo;
  plan.place = place;
  plan.zoomIn = turn % 2 == 0;
  // A portrait pans up and down, a panorama (and anything wider than high) sideways.
  plan.axis = photo.height > photo.width ? PanAxis::Vertical : PanAxis::Horizontal;
  // Across the middle of the room the view has along its axis, by as much
  // of the room as the longest pan is of the view (all of it at most).
  const Extent largest = LargestView(plan);
  const bool vertical = plan.axis == PanAxis::Vertical;
  const double view = vertical ? largest.height : largest.width;
  const double room = (vertical ? photo.height : photo.width) - view / kMotionRoom;
  const double half = room > 0 ? std::min(0.5, kLongestPan * view / (2 * room)) : 0;
  plan.from = 0.5 - half;
  plan.to = 0.5 + half;
  if ((turn / 2) % 2 == 1) std::swap(plan.from, plan.to);
  return plan;
}

ViewRect ViewAt(const MotionPlan& plan, double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  const Extent largest = LargestView(plan);
  const double largestWidth = largest.width, largestHeight = largest.height;
  const double zoom = plan.zoomIn ? p : 1.0 - p;  // 0: largest view, 1: smallest
  const double scale = 1.0 + (kMotionRoom - 1.0) * zoom;
  ViewRect view;
  view.width = largestWidth / scale;
  view.height = largestHeight / scale;
  const double along = plan.from + (plan.to - plan.from) * p;
  const double roomX = plan.photo.width - view.width;
  const double roomY = plan.photo.height - view.height;
  view.left = roomX * (plan.axis == PanAxis::Horizontal ? along : 0.5);
  view.top = roomY * (plan.axis == PanAxis::Vertical ? along : 0.5);
  return view;
}

}  // namespace dalvane::core
