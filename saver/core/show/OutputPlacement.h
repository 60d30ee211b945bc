// A compositor's outputs placed in the one frame the show draws: each output
// gets an area the size of its own buffers, where it lies on the desktop, so
// that the monitor layout and its re-layout rules apply as they do on X.
#pragma once

#include <cstdint>
#include <vector>

#include "saver/core/show/MonitorLayout.h"

namespace dalvane::core {

// One output as the compositor describes it.
struct OutputReport {
  std::uint32_t id = 0;  // the front end's own name for it
  fx::Rect logical;      // its place and size on the desktop, in logical pixels
  fx::Size device;           // its buffers' size in pixels: the mode, turned as the output is
};

struct PlacedOutput {
  std::uint32_t id = 0;
  fx::Rect area;  // in the frame, in device pixels
  friend bool operator==(const PlacedOutput&, const PlacedOutput&) = default;
};

struct OutputPlacement {
  fx::Size frame;                         // from (0, 0), covering every area
  std::vector<PlacedOutput> outputs;  // in the order of the reports
  std::size_t primary = 0;            // index into outputs
  // The areas as the monitor layout takes them.
  MonitorSet Monitors() const;
  // The output whose area holds the frame's point, if any.
  const PlacedOutput* OutputAt(int x, int y) const;
};

// An output not fully described yet (no logical size or no mode) is left out
// until it is. Logical positions are multiplied by the largest whole scale
// any output needs (device / logical, rounded up), so areas of outputs with
// different scales never overlap, and a desktop of one scale maps one to
// one. An output whose place overlaps one before it (a mirror, or a host
// that puts every output at the origin) goes to the right of those before
// it, at the top: each output's surface is its own, never a clone. The
// primary output is the one at the desktop's origin, else the first
// reported: the compositor names no primary.
OutputPlacement PlaceOutputs(const std::vector<OutputReport>& reports);

}  // namespace dalvane::core
