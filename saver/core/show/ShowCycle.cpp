// Show start, the timer cycle, picture loading and notices.
#include "saver/core/show/ShowCycle.h"

#include <algorithm>

#include "effects/RunEffect.h"
#include "saver/core/show/AreaCanvas.h"
#include "saver/core/pictures/Stretch.h"

namespace dalvane::core {

namespace {
// Every transition of the show starts paced: no input seen yet, in or out
// of the password dialog.
constexpr std::int32_t kNoInputSeen = 0;
constexpr std::int32_t kNoDialogInputSeen = 0;

// One area of a frame into another; what lies outside either is left out.
void CopyArea(const Image& from, Image& to, const fx::Rect& area) {
  const fx::Rect cut = fx::Intersection(fx::Intersection(area, from.Bounds()), to.Bounds());
  for (int y = cut.top; y < cut.bottom && !cut.Empty(); ++y) {
    std::copy(from.Row(y) + cut.left, from.Row(y) + cut.right, to.Row(y) + cut.left);
  }
}
}  // namespace

int BlockDelayForSpeed(int speed) { return (301 - speed) * 100; }

ShowCycle::ShowCycle(ShowServices services) : m_services(services) {}

void ShowCycle::FormCreate() {
  m_inPasswordDialog = false;
  m_lowColour = m_services.window.IsEightBitDisplay();
  m_screen = m_services.window.ScreenSize();
  LayOut();
  m_pictures = PictureList();
}

void ShowCycle::LayOut() {
  const MonitorLayout layout = LayOutMonitors(m_screen.width, m_screen.height, m_services.window.Monitors());
  // Monitors keep their place in the turns as long as there are as many.
  m_monitors.resize(layout.monitors.size());
  for (std::size_t k = 0; k < m_monitors.size(); ++k) {
    m_monitors[k].layout = layout.monitors[k];
    if (m_lowColour) m_monitors[k].skipPicture = true;
  }
  m_current = 0;
  m_nextTurn %= m_monitors.size();
}

void ShowCycle::FormShow() {
  ShowWindow& window = m_services.window;
  const LiveSettings& settings = m_services.settings;
  m_lastMousePos = window.CursorPos();
  // The separator is appended even when the folder already ends in one.
  m_pictureFolder = settings.ImageDir() + m_services.pathSeparator;
  window.SetTimerInterval(settings.DelaySeconds() * 1000);
  window.SetTimerEnabled(false);
  m_showCaptions = settings.CaptionsOn() && settings.CaptionsVisible();
  m_noticeTop = 1;
  window.CursorStep(-1);
  m_screen = window.ScreenSize();
  LayOut();
  window.CreateFrame(m_screen);
  m_frame = Image(m_screen.width, m_screen.height);
  m_blockDelay = BlockDelayForSpeed(settings.Speed());
  m_pictures.StartShow(m_services.random);
  if (UsesFeed()) {
    StartFeed();
  } else {
    // Every monitor starts with a picture of its own, the next in the order,
    // and its first paint is a plain copy.
    for (m_current = 0; m_current < m_monitors.size(); ++m_current) {
      MonitorShow& monitor = Current();
      monitor.picture = Image();
      monitor.plainNext = true;
      LoadTurn();
      if (!monitor.skipPicture && !m_lowColour) ComposePicture(monitor);
    }
  }
  m_current = 0;
  m_nextTurn = 0;
  window.UploadFrame(m_frame);
  window.SetTimerEnabled(true);
}

void ShowCycle::TimerTick() {
  if (UsesFeed()) return FeedTick();
  m_current = m_nextTurn;
  m_nextTurn = (m_nextTurn + 1) % m_monitors.size();
  MonitorShow& monitor = Current();
  LoadTurn();
  if (!monitor.skipPicture && !m_lowColour) {
    ComposeAndUpload();
    ShowWindow& window = m_services.window;
    window.SetTimerEnabled(false);
    PaintMonitor(monitor, std::nullopt);
    // Switching the timer on restarts its interval: the next tick comes one
    // delay after the transition has finished, however long it took.
    window.SetTimerEnabled(true);
  }
}

void ShowCycle::LoadTurn() {
  if (!m_pictures.ClosingDue()) {
    LoadIt();
    return;
  }
  MonitorShow& monitor = Current();
  monitor.picture = m_services.pictures.Closing(fx::SizeOf(monitor.layout.area));
  monitor.skipPicture = false;
  monitor.caption.clear();
  m_pictures.TakeClosingTurn();
  if (!m_services.settings.TransitionsOn()) monitor.plainNext = true;
}

void ShowCycle::FormPaint(std::optional<fx::Rect> area) {
  ShowWindow& window = m_services.window;
  window.SetTimerEnabled(false);
  for (MonitorShow& monitor : m_monitors) {
    if (!area || fx::Meet(*area, monitor.layout.area)) PaintMonitor(monitor, area);
  }
  window.SetTimerEnabled(true);
}

void ShowCycle::PaintMonitor(MonitorShow& monitor, std::optional<fx::Rect> area) {
  ShowWindow& window = m_services.window;
  if (m_lowColour) monitor.skipPicture = true;
  std::uint8_t effectType = m_pictures.TakeNextEffect();
  if (monitor.plainNext) {
    effectType = 0;
    monitor.plainNext = false;
  }
  if (monitor.skipPicture) return;
  const fx::Rect& bounds = monitor.layout.area;
  // Monitors share one window: a transition is held to its own monitor, or
  // the grid's extra column and row would touch the neighbour's edge.
  const bool shared = m_monitors.size() > 1;
  if (shared) window.ClipScreen(area ? fx::Intersection(*area, bounds) : bounds);
  ++m_paintDepth;
  AreaCanvas source(window.FrameCanvas(), bounds);
  AreaCanvas target(window.ScreenCanvas(), bounds);
  fx::RunEffect(effectType, source, target, monitor.layout.blockSize, static_cast<std::int16_t>(m_blockDelay),
                kNoInputSeen, kNoDialogInputSeen, window.Queue(), m_services.random);
  --m_paintDepth;
  if (shared) window.ClipScreen(area);
  if (UsesFeed()) {
    if (!monitor.caption.empty()) PhotoCaptionIt(monitor);
  } else if (m_showCaptions) {
    CaptionIt(monitor);
  }
}

void ShowCycle::MonitorsChanged() {
  std::vector<fx::Rect> before;
  for (const MonitorShow& monitor : m_monitors) before.push_back(monitor.layout.area);
  m_screen = m_services.window.ScreenSize();
  LayOut();
  if (m_frame.Empty()) return;  // no show running: the next one lays itself out
  const Image previous = std::move(m_frame);
  m_services.window.CreateFrame(m_screen);
  m_frame = Image(m_screen.width, m_screen.height);
  for (m_current = 0; m_current < m_monitors.size(); ++m_current) {
    MonitorShow& monitor = Current();
    monitor.plainNext = true;
    // A monitor that stays where it was keeps what it shows; a new or moved
    // one takes the next picture.
    if (m_current < before.size() && before[m_current] == monitor.layout.area) {
      CopyArea(previous, m_frame, monitor.layout.area);
      continue;
    }
    if (UsesFeed()) {
      FeedAnew(monitor);
      continue;
    }
    LoadTurn();
    if (!monitor.skipPicture && !m_lowColour) ComposePicture(monitor);
  }
  m_current = 0;
  if (UsesFeed()) {
    ReleaseGoneSizes();
    SetFeedTimer(FeedState::Ready);
  }
  m_services.window.UploadFrame(m_frame);
  // The notice moves with the primary monitor, back to its top.
  if (m_notice) {
    m_noticeTop = 1;
    const fx::Size label = m_services.window.MeasureNotice(m_notice->text);
    m_notice = PlaceNotice(m_notice->text, label.height, label.width);
  }
}

void ShowCycle::LoadIt() {
  MonitorShow& monitor = Current();
  std::string reason = kReasonNotFound;
  bool damaged = false;
  if (!m_lowColour) monitor.skipPicture = false;
  const int position = m_pictures.PicturePos();
  const std::string path = m_pictureFolder + m_pictures.Name(position);
  bool found = false;
  if (!m_lowColour) {
    PictureLoad load = m_services.pictures.Load(path, fx::SizeOf(monitor.layout.area));
    found = load.status != PictureStatus::NotFound;
    if (load.status == PictureStatus::Loaded) {
      monitor.picture = std::move(load.image);
      monitor.caption = m_pictures.Caption(position);
      // The picture that replaces the notice paints over it.
      m_notice.reset();
      if (!m_services.settings.TransitionsOn()) monitor.plainNext = true;
    } else if (load.status == PictureStatus::Damaged) {
      damaged = true;
      reason = kReasonDamaged;
    }
  }
  if (!found || m_lowColour || damaged) {
    monitor.skipPicture = true;
    m_services.window.FillBlack(monitor.layout.area);
    ComposeInto(m_frame, Image(), monitor.layout.area);
    m_services.window.UploadFrame(m_frame);
    ShowNotice(m_lowColour ? std::string(kLowColourMessage)
                           : "File    " + path + reason + '\r' + kReinstallLine);
  }
  m_pictures.TakeNextPicture();
}

void ShowCycle::ShowNotice(const std::string& text) {
  const fx::Size label = m_services.window.MeasureNotice(text);
  m_notice = PlaceNotice(text, label.height, label.width);
  m_services.window.DrawNotice(*m_notice);
}

// Notices stand on the primary monitor, walking down it one label at a time.
Notice ShowCycle::PlaceNotice(const std::string& text, int labelHeight, int labelWidth) {
  const fx::Rect& primary = m_monitors.front().layout.area;
  fx::Point at{primary.left + (primary.Width() - labelWidth) / 2, primary.top + m_noticeTop};
  // A notice that would reach past the bottom starts again at the top.
  if (primary.Height() < labelHeight + m_noticeTop) {
    at.y = primary.top + 1;
    m_noticeTop = 1;
  }
  m_noticeTop += labelHeight;
  return Notice{text, at};
}

void ShowCycle::ComposeAndUpload() {
  ComposePicture(Current());
  m_services.window.UploadFrame(m_frame);
}

void ShowCycle::ComposePicture(MonitorShow& monitor) {
  ComposeInto(m_frame, monitor.picture, monitor.layout.area);
  // Once in the frame the picture is not needed again; kept, it would stay
  // in memory beside the next one while that one decodes.
  monitor.picture = Image();
}

// The bar stands on the bottom edge of the picture rectangle, or of the
// monitor where the picture reaches below it.
void ShowCycle::CaptionIt(const MonitorShow& monitor) {
  const fx::Rect& area = monitor.layout.area;
  const int width = area.Width();
  const int height = area.Height();
  const int points = static_cast<int>(height * 0.023);
  const fx::Size text = m_services.window.MeasureCaption(monitor.caption, points);
  const int bar = static_cast<int>(height * 0.07);
  const int margin = static_cast<int>(width * 0.07);
  const int bottom = std::min(monitor.layout.picture.bottom, area.bottom);
  const fx::Rect barRect{area.left + margin, bottom - bar, area.right - margin, bottom};
  const fx::Point textAt{area.left + (width - text.width) / 2, bottom - bar + (bar - text.height) / 2};
  m_services.window.DrawCaption(monitor.caption, barRect, textAt, points);
}

}  // namespace dalvane::core
