// The clock's places and its drawing.
#include "saver/core/show/ClockOverlay.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "saver/core/show/Captions.h"

namespace dalvane::core {

namespace {

// The places the clock takes in turn, as fractions of the room it has:
// the corners, the top and the bottom middle, in an order that crosses the
// screen so that no two places in a row lie near each other.
constexpr std::array<std::pair<double, double>, 6> kPlaces{{
    {1.0, 0.0}, {0.0, 1.0}, {0.5, 0.0}, {1.0, 1.0}, {0.0, 0.0}, {0.5, 1.0},
}};

}  // namespace

ClockLayout PlaceClock(DrawingSurface& surface, const fx::Rect& area, const ClockText& text, unsigned move,
                       const std::optional<fx::Rect>& caption) {
  ClockLayout layout;
  layout.timeFont = {Face::PhotoCaption, std::max(16, area.Height() / 12)};
  layout.dateFont = {Face::PhotoCaption, std::max(12, layout.timeFont.pixels / 3)};
  const int shadow = PhotoShadowOffset(layout.timeFont.pixels);
  const TextExtent time = surface.MeasureText(text.time, layout.timeFont);
  const TextExtent date = surface.MeasureText(text.date, layout.dateFont);
  const int width = std::max(time.width, date.width) + shadow;
  const int height = time.height + date.height + shadow;
  const int margin = std::min(area.Width(), area.Height()) / 50;
  const int roomX = std::max(0, area.Width() - 2 * margin - width);
  const int roomY = std::max(0, area.Height() - 2 * margin - height);
  for (std::size_t tried = 0; tried < kPlaces.size(); ++tried) {
    const auto [fx, fy] = kPlaces[(move + tried) % kPlaces.size()];
    const int left = area.left + margin + static_cast<int>(roomX * fx);
    const int top = area.top + margin + static_cast<int>(roomY * fy);
    layout.box = {left, top, left + width, top + height};
    // Each line centred on the wider of the two.
    layout.timeAt = {left + (width - shadow - time.width) / 2, top};
    layout.dateAt = {left + (width - shadow - date.width) / 2, top + time.height};
    if (!caption || !fx::Meet(layout.box, *caption)) return layout;
  }
  return layout;  // a monitor too small to keep clear: the last place tried
}

void DrawClock(DrawingSurface& surface, const ClockLayout& layout, const ClockText& text) {
  for (const auto& [words, font, at] :
       {std::tuple{&text.time, layout.timeFont, layout.timeAt}, std::tuple{&text.date, layout.dateFont, layout.dateAt}}) {
    const int shadow = PhotoShadowOffset(font.pixels);
    surface.DrawTextAt(*words, font, {at.x + shadow, at.y + shadow}, kBlackColour);
    surface.DrawTextAt(*words, font, at, kWhiteColour);
  }
}

}  // namespace dalvane::core
