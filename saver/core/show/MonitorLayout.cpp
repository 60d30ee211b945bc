#include "saver/core/show/MonitorLayout.h"

#include <algorithm>

#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {
namespace {

MonitorArea AreaFor(const fx::Rect& area) {
  return {area, PictureRectIn(area), BlockSizeForScreen(fx::SizeOf(area))};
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

std::uint8_t BlockSizeForScreen(fx::Size screen) {
  int block = screen.width < 800 ? 5 : 8;
  // The grid is one pixel wider and taller than the screen.
  auto blocksAcross = [&](int pixels) { return (pixels + 1 + block - 1) / block; };
  while (blocksAcross(screen.width) > 255 || blocksAcross(screen.height) > 255) ++block;
  return static_cast<std::uint8_t>(std::min(block, 255));
}

MonitorLayout LayOutMonitors(int windowWidth, int windowHeight, const MonitorSet& set) {
  const fx::Rect window{0, 0, windowWidth, windowHeight};
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < set.monitors.size(); ++i) {
    const fx::Rect& m = set.monitors[i];
    const fx::Rect area = fx::Intersection(window, fx::Moved(m, -set.originX, -set.originY));
    if (area.Empty()) continue;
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
