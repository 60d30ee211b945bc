// The library's frames into the monitors' areas.
#include "saver/core/show/FeedSupply.h"

#include <algorithm>

namespace dalvane::core {

// The folder goes in as it is given, with four spaces on either side; Next builds this text afresh
// each time the feed reports Empty.
std::string NothingToShowNotice(const std::string& folder) {
  return "No picture in    " + folder + "    can be shown.";
}

void FeedSupply::Begin(const fx::Rect& area) {
  const fx::Size size = fx::SizeOf(area);
  m_feed.Prepare(size);
  // Two monitors of the same size share one entry, so Keep releases that size once, when the last
  // of them is gone.
  if (std::find(m_sizes.begin(), m_sizes.end(), size) == m_sizes.end()) m_sizes.push_back(size);
}

void FeedSupply::Keep(const std::vector<fx::Rect>& areas) {
  // The release happens inside the test, which erase_if runs once for each size, so a size is
  // released just as it leaves the list.
  std::erase_if(m_sizes, [&](fx::Size size) {
    const bool kept = std::any_of(areas.begin(), areas.end(), [&](const fx::Rect& area) { return fx::SizeOf(area) == size; });
    if (!kept) m_feed.Release(size);
    return !kept;
  });
}

Supplied FeedSupply::Next(const fx::Rect& area, Image& frame) {
  const fx::Size size = fx::SizeOf(area);
  FeedFrame next = m_feed.TakeNext(size);
  if (next.state == FeedState::Empty) {
    return {Supply::Empty, {}, CaptionStyle::None, false, NothingToShowNotice(m_feed.Folder())};
  }
  if (next.state != FeedState::Ready || next.frame.width != size.width || next.frame.height != size.height) {
    return {};
  }
  // The frame was made for the area: a plain copy into it, cut where the area reaches past the frame.
  const fx::Rect cut = fx::Intersection(area, frame.Bounds());
  // The cut is in the frame's coordinates, so the area's corner is taken off to find the source
  // pixel: with the area's left at -100 and the cut's at 0, each row is read from column 100.
  for (int y = cut.top; y < cut.bottom && !cut.Empty(); ++y) {
    const Pixel* from = next.frame.Row(y - area.top) + (cut.left - area.left);
    std::copy(from, from + cut.Width(), frame.Row(y) + cut.left);
  }
  // The style is settled before the caption is moved out below.
  const CaptionStyle style = next.caption.empty() ? CaptionStyle::None : CaptionStyle::Photo;
  return {Supply::Ready, std::move(next.caption), style, true, {}, std::move(next.moving), std::move(next.details)};
}

}  // namespace dalvane::core
