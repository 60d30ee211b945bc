#include "saver/core/show/MonitorLayout.h"

#include <algorithm>

#include "saver/core/show/ShowCycle.h"
#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {
namespace {

MonitorArea AreaFor(const fx::Rect& area) {
  return {area, PictureRectIn(area), BlockSizeForScreen({area.Width(), area.Height()})};
}

fx::Rect Intersection(const fx::Rect& a, const fx::Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

struct Candidate {
  fx::Rect area;
  bool primary = false;
};

// The primary first, then top to bottom, left to right.
bool TurnOrder(const Candidate& a, const Candidate& b) {
  if (a.primary != b.primary) return a.primary;
  return a.area.top != b.area.top ? a.area.top < b.area.top : a.area.left < b.area.left;
}

}  // namespace

MonitorLayout LayOutMonitors(int windowWidth, int windowHeight, const MonitorSet& set) {
  const fx::Rect window{0, 0, windowWidth, windowHeight};
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < set.monitors.size(); ++i) {
    const fx::Rect& m = set.monitors[i];
    const fx::Rect area = Intersection(
        window, {m.left - set.originX, m.top - set.originY, m.right - set.originX, m.bottom - set.originY});
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    const bool primary = i == set.primary;
    auto same = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.area == area; });
    if (same != candidates.end()) {
      same->primary = same->primary || primary;
    } else {
      candidates.push_back({area, primary});
    }
  }
  if (candidates.empty()) candidates.push_back({window, true});
  std::sort(candidates.begin(), candidates.end(), TurnOrder);

  MonitorLayout layout;
  for (const Candidate& c : candidates) layout.monitors.push_back(AreaFor(c.area));
  return layout;
}

}  // namespace dalvane::core
