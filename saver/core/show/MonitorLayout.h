// Laying the show out over the monitors: one frame area per monitor, each
// with its own block size and picture rectangle, so a picture is never
// stretched across a bezel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/Geometry.h"

namespace dalvane::core {

// The monitors as the platform reports them, in desktop coordinates.
struct MonitorSet {
  // Where the show window's top-left corner lies on the desktop: (0, 0) on
  // X; the virtual screen's corner on Windows, left of or above the primary
  // monitor when another monitor lies there.
  int originX = 0;
  int originY = 0;
  std::vector<fx::Rect> monitors;  // none: the whole window is one monitor
  std::size_t primary = 0;         // index into monitors
};

// One monitor's part of the show, in the window's coordinates.
struct MonitorArea {
  fx::Rect area;         // the monitor, cut to the window
  fx::Rect picture;      // where its pictures are stretched to; what reaches past the area is cut off
  std::uint8_t blockSize = 8;
  friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

struct MonitorLayout {
  // The primary monitor first (it carries the notices), then the others top
  // to bottom, left to right: the order in which they take their turns.
  std::vector<MonitorArea> monitors;
};

// A monitor's transition blocks: 5 pixels below 800 pixels of width, else 8;
// larger still where a grid of that size would pass 255 blocks in either
// direction.
std::uint8_t BlockSizeForScreen(fx::Size screen);

// window: the show window's size. Each monitor is cut to the window; one
// wholly outside it, or empty, is left out. A monitor wholly inside another
// (a mirrored output, a panel cloned at the corner of a larger one, the same
// rectangle reported twice) is left out too, the larger one kept, and
// primary if either was. Monitors that partly overlap share no pixel: the
// one earlier in the turns keeps all of its own, the later one the largest
// part of itself left free. With nothing left, the whole window is one monitor.
MonitorLayout LayOutMonitors(int windowWidth, int windowHeight, const MonitorSet& set);

}  // namespace dalvane::core
