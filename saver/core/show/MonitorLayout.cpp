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

long long AreaOf(const fx::Rect& r) { return static_cast<long long>(r.Width()) * r.Height(); }

// The primary first, then top to bottom, left to right.
bool TurnOrder(const Candidate& a, const Candidate& b) {
  if (a.primary != b.primary) return a.primary;
  return a.area.top != b.area.top ? a.area.top < b.area.top : a.area.left < b.area.left;
}

// The monitors cut to the window; one wholly outside it, or empty, is left out.
std::vector<Candidate> OnTheWindow(int windowWidth, int windowHeight, const MonitorSet& set) {
  const fx::Rect window{0, 0, windowWidth, windowHeight};
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < set.monitors.size(); ++i) {
    const fx::Rect area = fx::Intersection(window, fx::Moved(set.monitors[i], -set.originX, -set.originY));
    if (!area.Empty()) candidates.push_back({area, i == set.primary});
  }
  return candidates;
}

// A monitor wholly inside another shows a part of it (a mirrored output, a
// panel cloned at the corner of a larger one, or the same one reported
// twice): it is left out, and the larger one is the primary if either was.
std::vector<Candidate> WithoutMirrors(std::vector<Candidate> candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return AreaOf(a.area) > AreaOf(b.area); });
  std::vector<Candidate> kept;
  for (const Candidate& c : candidates) {
    auto outer = std::find_if(kept.begin(), kept.end(), [&](const Candidate& k) { return fx::Contains(k.area, c.area); });
    if (outer != kept.end()) {
      outer->primary = outer->primary || c.primary;
    } else {
      kept.push_back(c);
    }
  }
  return kept;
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
  std::vector<Candidate> candidates = WithoutMirrors(OnTheWindow(windowWidth, windowHeight, set));
  std::sort(candidates.begin(), candidates.end(), TurnOrder);
  // Monitors that partly overlap share no pixel of the frame: one earlier in
  // the turns keeps its whole area, a later one the largest part of its own
  // that the earlier ones leave free.
  MonitorLayout layout;
  for (Candidate& c : candidates) {
    for (const MonitorArea& earlier : layout.monitors) c.area = fx::LargestPartOutside(c.area, earlier.area);
    if (!c.area.Empty()) layout.monitors.push_back(AreaFor(c.area));
  }
  if (layout.monitors.empty()) layout.monitors.push_back(AreaFor({0, 0, windowWidth, windowHeight}));
  return layout;
}

}  // namespace dalvane::core
