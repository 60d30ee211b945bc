#include "saver/core/show/OutputPlacement.h"

#include <algorithm>
#include <climits>

namespace dalvane::core {
namespace {

bool Described(const OutputReport& report) {
  return report.logical.Width() > 0 && report.logical.Height() > 0 && report.device.width > 0 &&
         report.device.height > 0;
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The whole factor that holds every output's buffers inside its logical
// place scaled by it.
int WholeScale(const std::vector<OutputReport>& kept) {
  int scale = 1;
  for (const OutputReport& r : kept) {
    // A 2880-pixel buffer on 1920 logical pixels needs 1.5, rounded up to 2; a neighbour at
    // logical 1920 then starts at 3840, clear of the buffer's end at 2880.
    scale = std::max({scale, CeilDiv(r.device.width, r.logical.Width()), CeilDiv(r.device.height, r.logical.Height())});
  }
  return scale;
}

bool OverlapsAny(const std::vector<PlacedOutput>& placed, const fx::Rect& area) {
  return std::any_of(placed.begin(), placed.end(),
                     [&](const PlacedOutput& output) { return !fx::Intersection(output.area, area).Empty(); });
}

bool HoldsOrigin(const fx::Rect& r) { return fx::Contains(r, fx::Point{0, 0}); }

}  // namespace

MonitorSet OutputPlacement::Monitors() const {
  MonitorSet set;
  for (const PlacedOutput& output : outputs) set.monitors.push_back(output.area);
  set.primary = primary;
  return set;
}

const PlacedOutput* OutputPlacement::OutputAt(int x, int y) const {
  for (const PlacedOutput& output : outputs) {
    if (fx::Contains(output.area, fx::Point{x, y})) return &output;
  }
  return nullptr;
}

OutputPlacement PlaceOutputs(const std::vector<OutputReport>& reports) {
  std::vector<OutputReport> kept;
  std::copy_if(reports.begin(), reports.end(), std::back_inserter(kept), Described);
  OutputPlacement placement;
  if (kept.empty()) return placement;
  const int scale = WholeScale(kept);
  int left = INT_MAX, top = INT_MAX;
  for (const OutputReport& r : kept) {
    left = std::min(left, r.logical.left);
    top = std::min(top, r.logical.top);
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const OutputReport& r = kept[i];
    int x = (r.logical.left - left) * scale;
    int y = (r.logical.top - top) * scale;
    if (OverlapsAny(placement.outputs, {x, y, x + r.device.width, y + r.device.height})) {
      // Every output has a surface of its own here, so none is a clone of
      // another (swaylock-plugin gives them all the origin): it shows a
      // whole picture of its own shape, from a place of its own in the frame.
      x = placement.frame.width;
      y = 0;
    }
    placement.outputs.push_back({r.id, {x, y, x + r.device.width, y + r.device.height}});
    placement.frame.width = std::max(placement.frame.width, x + r.device.width);
    placement.frame.height = std::max(placement.frame.height, y + r.device.height);
  }
  const auto atOrigin = std::find_if(kept.begin(), kept.end(), [](const OutputReport& r) { return HoldsOrigin(r.logical); });
  placement.primary = atOrigin == kept.end() ? 0 : static_cast<std::size_t>(atOrigin - kept.begin());
  return placement;
}

}  // namespace dalvane::core
