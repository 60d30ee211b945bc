// The show fed by the photo library: each monitor takes frames made ahead
// for its own area, so a tick never decodes or scales.
#include <algorithm>

#include "saver/core/show/ShowCycle.h"
#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {

namespace {

// A frame made for the area, copied into it.
void PlaceInArea(const Image& from, Image& to, const fx::Rect& area) {
  const int rows = std::min(from.height, to.height - area.top);
  const int columns = std::min(from.width, to.width - area.left);
  for (int y = 0; y < rows; ++y) std::copy(from.Row(y), from.Row(y) + columns, to.Row(area.top + y) + area.left);
}

}  // namespace

std::string NothingToShowNotice(const std::string& folder) {
  return "No picture in    " + folder + "    can be shown.";
}

int PhotoCaptionPixels(fx::Size area) { return std::max(12, area.height / 40); }

fx::Point PhotoCaptionAt(const fx::Rect& area) {
  const int margin = std::min(area.Width(), area.Height()) / 50;
  return {area.left + margin, area.bottom - margin - PhotoCaptionPixels(fx::SizeOf(area))};
}

// Small, with a shadow, at the bottom left of the monitor: no bar over the picture.
void ShowCycle::PhotoCaptionIt(const MonitorShow& monitor) {
  const fx::Rect& area = monitor.layout.area;
  m_services.window.DrawPhotoCaption(monitor.caption, PhotoCaptionAt(area), PhotoCaptionPixels(fx::SizeOf(area)));
}

void ShowCycle::SetFeed(PictureFeed* feed) {
  if (feed != m_feed) m_feedSizes.clear();
  m_feed = feed;
}

// The show starts black; each monitor's first picture comes with the tick
// after it is ready.
void ShowCycle::StartFeed() {
  for (MonitorShow& monitor : m_monitors) FeedAnew(monitor);
  ReleaseGoneSizes();
  FeedState state = FeedState::Ready;
  for (MonitorShow& monitor : m_monitors) {
    const FeedState taken = TakeFeedFrame(monitor);
    if (taken != FeedState::Ready) state = taken;
  }
  if (state == FeedState::Empty) ShowFeedEmpty();
  SetFeedTimer(state);
}

void ShowCycle::FeedAnew(MonitorShow& monitor) {
  monitor.plainNext = true;
  monitor.feedShowing = false;
  monitor.skipPicture = true;
  monitor.caption.clear();
  ComposeInto(m_frame, Image(), monitor.layout.area);
  const fx::Size size = fx::SizeOf(monitor.layout.area);
  m_feed->Prepare(size);
  if (std::find(m_feedSizes.begin(), m_feedSizes.end(), size) == m_feedSizes.end()) m_feedSizes.push_back(size);
}

void ShowCycle::ReleaseGoneSizes() {
  std::erase_if(m_feedSizes, [&](fx::Size size) {
    const bool kept = std::any_of(m_monitors.begin(), m_monitors.end(),
                                  [&](const MonitorShow& monitor) { return fx::SizeOf(monitor.layout.area) == size; });
    if (!kept) m_feed->Release(size);
    return !kept;
  });
}

// A tick only takes a frame made ahead and runs the transition on its monitor.
void ShowCycle::FeedTick() {
  m_current = FeedTurn();
  MonitorShow& monitor = Current();
  ShowWindow& window = m_services.window;
  const FeedState state = TakeFeedFrame(monitor);
  SetFeedTimer(state);
  if (state == FeedState::Ready) {
    m_nextTurn = (m_current + 1) % m_monitors.size();
    window.UploadFrame(m_frame);
    window.SetTimerEnabled(false);
    PaintMonitor(monitor, std::nullopt);
    window.SetTimerEnabled(true);
    return;
  }
  if (state == FeedState::Empty && !m_notice) ShowFeedEmpty();
  window.SetTimerEnabled(true);
}

std::size_t ShowCycle::FeedTurn() const {
  for (std::size_t k = 0; k < m_monitors.size(); ++k) {
    if (!m_monitors[k].feedShowing) return k;
  }
  return m_nextTurn;
}

FeedState ShowCycle::TakeFeedFrame(MonitorShow& monitor) {
  const fx::Size size = fx::SizeOf(monitor.layout.area);
  FeedFrame next = m_feed->TakeNext(size);
  if (next.state != FeedState::Ready) return next.state;
  if (next.frame.width != size.width || next.frame.height != size.height) return FeedState::Waiting;
  // A monitor's first picture of a show comes plain, as does every one with transitions off.
  if (!monitor.feedShowing || !m_services.settings.TransitionsOn()) monitor.plainNext = true;
  monitor.feedShowing = true;
  monitor.skipPicture = false;
  monitor.caption = std::move(next.caption);
  PlaceInArea(next.frame, m_frame, monitor.layout.area);
  m_notice.reset();
  return FeedState::Ready;
}

void ShowCycle::ShowFeedEmpty() {
  for (MonitorShow& monitor : m_monitors) monitor.skipPicture = true;
  m_services.window.FillBlack({0, 0, m_screen.width, m_screen.height});
  std::fill(m_frame.pixels.begin(), m_frame.pixels.end(), kBlack);
  m_services.window.UploadFrame(m_frame);
  ShowNotice(NothingToShowNotice(m_feed->Folder()));
}

// Asks often while the picture due, or any monitor's first, is not ready yet.
void ShowCycle::SetFeedTimer(FeedState taken) {
  const bool firstsDue = std::any_of(m_monitors.begin(), m_monitors.end(),
                                     [](const MonitorShow& monitor) { return !monitor.feedShowing; });
  const bool waiting = taken == FeedState::Waiting || (taken != FeedState::Empty && firstsDue);
  m_services.window.SetTimerInterval(waiting ? kFeedPollMilliseconds : m_services.settings.DelaySeconds() * 1000);
}

}  // namespace dalvane::core
