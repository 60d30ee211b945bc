// Where a moving photo's view stands at each moment: a slow zoom of about
// 15 % and a pan along the photo's longer side, the view always inside the
// photo (never a black edge). The photo is prepared kMotionRoom times the
// size of the place it shows in, so a frame only ever scales it by 0.87 to
// 1.0. The path is a function of time alone: a late frame shows where the
// view is at its own moment, never a step behind.
#pragma once

#include "effects/Geometry.h"

namespace dalvane::core {

// How much larger than its place a moving photo is prepared.
inline constexpr double kMotionRoom = 1.15;
// The longest pan over a photo's turn, as a share of the view along it: a
// drift, however tall a portrait or wide a panorama is.
inline constexpr double kLongestPan = 0.3;

// A rectangle of the prepared photo, in its pixels (fractions kept).
struct ViewRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

enum class PanAxis { Horizontal, Vertical };

struct MotionPlan {
  fx::Size photo;  // the prepared photo's size
  fx::Size place;  // the place it shows in, on the screen
  bool zoomIn = true;
  PanAxis axis = PanAxis::Horizontal;
  // Where along the pan the view starts and ends, 0 and 1 being the two
  // ends of the room the view has along the axis at that moment.
  double from = 0.5;
  double to = 0.5;
};

// The plan for the photo's turn: the turns alternate between zooming in
// and out, and reverse the pan each second turn.
MotionPlan PlanMotion(fx::Size photo, fx::Size place, unsigned turn);

// The view at `progress`, 0 at the photo's start and 1 at its end (held
// there beyond, should the next photo be late).
ViewRect ViewAt(const MotionPlan& plan, double progress);

}  // namespace dalvane::core
