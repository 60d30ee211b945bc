// Where a caption stands on its monitor, and a caption cut to the room it
// has there: a long name never runs onto the next monitor.
#pragma once

#include <functional>
#include <string>

#include "effects/Geometry.h"
#include "saver/core/show/Screen.h"

namespace dalvane::core {

// The text's width in pixels, as the screen measures it.
using TextWidth = std::function<int(const std::string&)>;

// The text itself when it fits in `room` pixels; else its longest start
// (whole UTF-8 characters) that fits with an ellipsis after it, or nothing
// where not even the ellipsis fits.
std::string Elided(const std::string& text, int room, const TextWidth& width);

// The Lite caption bar: a silver bar standing on the bottom edge of the
// picture rectangle (or of the monitor where the picture reaches below it),
// inset by 7% of the monitor's width on either side, 7% of its height high,
// its text 2.3% of the height in points.
struct CaptionBar {
  fx::Rect bar;
  int points = 0;
};
CaptionBar CaptionBarOn(const fx::Rect& area, const fx::Rect& picture);
// The text's top-left corner: centred on the monitor, and in the bar's height.
fx::Point CaptionTextAt(const fx::Rect& area, const CaptionBar& bar, fx::Size text);

// A library picture's caption: text a fortieth of the monitor high, at its
// bottom left, clear of the edges by a fiftieth of the monitor.
int PhotoCaptionPixels(fx::Size area);
// The text's top-left corner in a monitor's area, in the frame's coordinates.
fx::Point PhotoCaptionAt(const fx::Rect& area);
// The width the text may take from there: up to the same margin on the right.
int PhotoCaptionRoom(const fx::Rect& area);

// The caption bar on the monitor's area: the silver bar, the caption cut to
// its width, in black, centred.
void DrawCaptionBar(DrawingSurface& surface, const fx::Rect& area, const fx::Rect& picture, const std::string& caption);
// A library picture's caption: white text with a dark shadow below and to
// the right, no bar, cut to its room.
void DrawPhotoCaption(DrawingSurface& surface, const fx::Rect& area, const std::string& caption);
// Where a photo's caption stands on its monitor, as DrawPhotoCaption draws it.
fx::Rect PhotoCaptionBox(DrawingSurface& surface, const fx::Rect& area, const std::string& caption);
// How far the shadow lies from the text: it keeps the text readable on a
// white sky as on a black night.
int PhotoShadowOffset(int pixels);

}  // namespace dalvane::core
