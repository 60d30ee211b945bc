// The clock over the show: the time, large, and the date, small, below it,
// white with a shadow as a photo's caption is, on the primary monitor. It
// stands in another place each minute, against burn-in, and never over the
// caption.
#pragma once

#include <optional>
#include <string>

#include "effects/Geometry.h"
#include "saver/core/show/ClockText.h"
#include "saver/core/show/Screen.h"

namespace dalvane::core {

struct ClockLayout {
  fx::Rect box;  // all the clock covers, shadow included
  fx::Point timeAt;
  fx::Point dateAt;
  Font timeFont;
  Font dateFont;
};

// Where the clock stands on the monitor `area` in its `move`-th place
// (the places taken in turn, one each minute), kept clear of `caption`
// (nothing: no caption).
ClockLayout PlaceClock(DrawingSurface& surface, const fx::Rect& area, const ClockText& text, unsigned move,
                       const std::optional<fx::Rect>& caption);

void DrawClock(DrawingSurface& surface, const ClockLayout& layout, const ClockText& text);

}  // namespace dalvane::core
