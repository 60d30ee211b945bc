// How the show's texts are laid out and drawn, the same on every screen:
// the notice label and its lines, and the size of a text given in points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/show/Screen.h"

namespace dalvane::core {

// A notice standing on the screen.
struct Notice {
  std::string text;
  fx::Point at;  // the label's top-left corner
};

// A notice's lines: its text split at each carriage return, an empty text
// being one empty line.
std::vector<std::string> NoticeLines(std::string_view text);

// Points at 96 dots an inch, in pixels.
constexpr int PixelsForPoints(int points) { return points * 4 / 3; }

// The notice label: "Arial" 16 pixels high at scale 1.
Font NoticeFont(int scale);
// The label's size: its widest line by its lines' heights.
fx::Size MeasureNotice(DrawingSurface& surface, std::string_view text, int scale);
// The label: black, its size following its text, each line in yellow and
// centred. Its text is plain: an "&" shows as itself.
void DrawNotice(DrawingSurface& surface, const Notice& notice, int scale);

}  // namespace dalvane::core
