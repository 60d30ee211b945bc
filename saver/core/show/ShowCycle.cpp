// Show start, the timer cycle, monitors' turns, painting, notices and captions.
#include "saver/core/show/ShowCycle.h"

#include <algorithm>
#include <new>

#include "effects/RunEffect.h"
#include "saver/core/pictures/Stretch.h"
#include "saver/core/show/AreaCanvas.h"
#include "saver/core/show/Captions.h"

namespace dalvane::core {

namespace {
// Every transition of the show starts paced: no input seen yet, in or out
// of the password dialog.
constexpr std::int32_t kNoInputSeen = 0;
constexpr std::int32_t kNoDialogInputSeen = 0;

// The area of the frame as an image of its own (nothing outside the frame).
Image CutArea(const Image& frame, const fx::Rect& area) {
  const fx::Rect cut = fx::Intersection(area, frame.Bounds());
  Image image(area.Width(), area.Height(), kBlack);
  for (int y = cut.top; y < cut.bottom && !cut.Empty(); ++y) {
    std::copy(frame.Row(y) + cut.left, frame.Row(y) + cut.right, image.Row(y - area.top) + (cut.left - area.left));
  }
  return image;
}

// One area of a frame into another; what lies outside either is left out.
void CopyArea(const Image& from, Image& to, const fx::Rect& area) {
  const fx::Rect cut = fx::Intersection(fx::Intersection(area, from.Bounds()), to.Bounds());
  for (int y = cut.top; y < cut.bottom && !cut.Empty(); ++y) {
    std::copy(from.Row(y) + cut.left, from.Row(y) + cut.right, to.Row(y) + cut.left);
  }
}
}  // namespace

int BlockDelayForSpeed(int speed) { return (301 - speed) * 100; }

ShowCycle::ShowCycle(ShowServices services)
    : m_services(services),
      m_listSupply(m_pictures, services.pictures, services.settings, services.pathSeparator),
      m_living(services.drawView,
               [this](const std::shared_ptr<const Image>& photo, const ViewRect& view, const fx::Rect& place,
                      const fx::Rect& clip) { return m_services.screen.DrawView(photo, view, place, clip); }) {}

void ShowCycle::FormCreate() {
  m_inPasswordDialog = false;
  m_lowColour = m_services.screen.IsEightBit();
  m_screen = m_services.screen.Size();
  LayOut();
  m_pictures = PictureList();
}

void ShowCycle::SetFeed(PictureFeed* feed, TransitionMode transition) {
  m_transition = feed != nullptr ? transition : TransitionMode::Blocks;
  if (feed == nullptr) {
    m_feedSupply.reset();
  } else if (!m_feedSupply || &m_feedSupply->Feed() != feed) {
    m_feedSupply.emplace(*feed);
  }
}

PictureSupply& ShowCycle::ChooseSupply() {
  // A 256-colour display shows its notice in place of any picture.
  if (m_lowColour) return m_lowColourSupply;
  if (m_feedSupply) return *m_feedSupply;
  return m_listSupply;
}

void ShowCycle::LayOut() {
  const MonitorLayout layout = LayOutMonitors(m_screen.width, m_screen.height, m_services.screen.Monitors());
  // Monitors keep their place in the turns as long as there are as many.
  m_monitors.resize(layout.monitors.size());
  for (std::size_t k = 0; k < m_monitors.size(); ++k) m_monitors[k].layout = layout.monitors[k];
  m_nextTurn %= m_monitors.size();
}

void ShowCycle::FormShow() {
  ShowHost& host = m_services.host;
  const LiveSettings& settings = m_services.settings;
  m_showing = true;
  m_lastMousePos = host.CursorPos();
  m_delayMilliseconds = settings.DelaySeconds() * 1000;
  m_interval = m_delayMilliseconds;
  host.SetTimer(std::nullopt);
  m_noticeTop = 1;
  host.CursorStep(-1);
  m_screen = m_services.screen.Size();
  LayOut();
  m_blockDelay = BlockDelayForSpeed(settings.Speed());
  m_pictures.StartShow(m_services.random);
  m_supply = &ChooseSupply();
  // The browse keys are the photo library's alone.
  m_browsing = m_browsingAsked && m_feedSupply && m_supply == &*m_feedSupply;
  for (MonitorShow& monitor : m_monitors) monitor.history.Clear();
  m_supply->StartShow();
  // Every monitor starts with a picture of its own, the next in the order,
  // and its first paint is a plain copy.
  Supply answer = Supply::Ready;
  if (MakeFrame()) {
    StartMonitors();
    for (MonitorShow& monitor : m_monitors) {
      const Supply taken = TakeTurn(monitor);
      if (taken != Supply::Ready) answer = taken;
      if (taken == Supply::Ready) StartLiving(monitor, std::nullopt);
    }
  }
  m_nextTurn = 0;
  FrameChanged();
  TimeTheTurns(answer);
  host.SetTimer(m_interval);
  m_clockText.reset();
  m_clockBox.reset();
  m_clockOn = m_services.clock && m_services.clock().has_value();
  m_paused = false;
  m_infoUntil.reset();
  host.WantFrames(WantsFrames());
}

bool ShowCycle::MakeFrame() {
  try {
    m_frame = Image(m_screen.width, m_screen.height);
    m_services.screen.SetFrame(&m_frame);
    return true;
  } catch (const std::bad_alloc&) {
    // The show goes on black, its lock with it; the next turn tries again.
    m_frame = Image();
    m_services.screen.SetFrame(nullptr);
    for (MonitorShow& monitor : m_monitors) monitor.skipPicture = true;
    if (!m_notice || m_notice->text != kNoRoomForFrameNotice) ShowNotice(kNoRoomForFrameNotice);
    return false;
  }
}

void ShowCycle::StartMonitors() {
  std::vector<fx::Rect> areas;
  for (MonitorShow& monitor : m_monitors) {
    StartAfresh(monitor);
    areas.push_back(monitor.layout.area);
  }
  m_supply->Keep(areas);
}

// The frame is new: the monitor's area of it is black already.
void ShowCycle::StartAfresh(MonitorShow& monitor) {
  monitor.plainNext = true;
  monitor.firstDue = true;
  monitor.skipPicture = true;
  monitor.caption.clear();
  monitor.moving.clear();
  monitor.turns = 0;
  m_living.Stop(IndexOf(monitor));
  m_supply->Begin(monitor.layout.area);
}

Supply ShowCycle::TakeTurn(MonitorShow& monitor) {
  Supplied next = m_supply->Next(monitor.layout.area, m_frame);
  switch (next.state) {
    case Supply::Ready:
      // A monitor's first picture comes plain, as does every one with transitions off.
      if (monitor.firstDue || !m_services.settings.TransitionsOn()) monitor.plainNext = true;
      monitor.firstDue = false;
      monitor.skipPicture = false;
      monitor.caption = std::move(next.caption);
      monitor.captionStyle = next.captionStyle;
      monitor.moving = std::move(next.moving);
      monitor.details = std::move(next.details);
      // The feed cannot know this monitor's turn: each moving photo is put
      // where its path starts on it, so the first frame takes up from there.
      for (const MovingPhoto& photo : monitor.moving) {
        if (!photo.photo || photo.photo->Empty() || photo.place.Empty()) continue;
        const fx::Rect& area = monitor.layout.area;
        const MotionPlan plan =
            PlanMotion({photo.photo->width, photo.photo->height}, fx::SizeOf(photo.place), monitor.turns + 1);
        m_services.drawView(*photo.photo, ViewAt(plan, 0), m_frame, fx::Moved(photo.place, area.left, area.top), area,
                            kOpaqueAlpha);
      }
      // The picture that replaces the notice paints over it.
      if (next.replacesNotice) m_notice.reset();
      break;
    case Supply::Failed:
      monitor.firstDue = false;
      ShowFailure(monitor, next.notice);
      break;
    case Supply::Kept:
      monitor.firstDue = false;
      break;
    case Supply::Empty:
      ShowEmpty(next.notice);
      break;
    case Supply::Waiting:
      break;
  }
  return next.state;
}

// The monitor goes black on the screen and in the frame, under the notice.
void ShowCycle::ShowFailure(MonitorShow& monitor, const std::string& notice) {
  monitor.skipPicture = true;
  m_living.Stop(IndexOf(monitor));
  m_services.screen.Fill(monitor.layout.area, kBlackColour);
  ComposeInto(m_frame, Image(), monitor.layout.area);
  if (!m_frame.Empty()) m_services.screen.FrameChanged(monitor.layout.area);
  ShowNotice(notice);
}

// Every monitor goes black under the one notice, once.
void ShowCycle::ShowEmpty(const std::string& notice) {
  if (m_notice && m_notice->text == notice) return;
  for (MonitorShow& monitor : m_monitors) monitor.skipPicture = true;
  m_living.StopAll();
  m_services.screen.Fill({0, 0, m_screen.width, m_screen.height}, kBlackColour);
  std::fill(m_frame.pixels.begin(), m_frame.pixels.end(), kBlack);
  FrameChanged();
  ShowNotice(notice);
}

void ShowCycle::FrameChanged() {
  if (!m_frame.Empty()) m_services.screen.FrameChanged(m_frame.Bounds());
}

std::size_t ShowCycle::NextTurn() const {
  for (std::size_t k = 0; k < m_monitors.size(); ++k) {
    if (m_monitors[k].firstDue) return k;
  }
  return m_nextTurn;
}

// The timer asks often while the picture due, or any monitor's first, is
// being prepared; nothing is waited for once the supply has nothing at all.
bool ShowCycle::TimeTheTurns(Supply answer) {
  const bool firstsDue = std::any_of(m_monitors.begin(), m_monitors.end(),
                                     [](const MonitorShow& monitor) { return monitor.firstDue; });
  const bool waiting = answer == Supply::Waiting || (answer != Supply::Empty && firstsDue);
  const int interval = waiting ? kWaitingPollMilliseconds : m_delayMilliseconds;
  if (interval == m_interval) return false;
  m_interval = interval;
  return true;
}

void ShowCycle::TimerTick() {
  if (!m_showing || m_paused) return;
  if (m_frame.Empty()) {
    if (!MakeFrame()) return;
    StartMonitors();
  }
  const std::size_t turn = NextTurn();
  MonitorShow& monitor = m_monitors[turn];
  // What the monitor shows, should its next picture fade in over it.
  std::optional<Image> before;
  if (m_transition != TransitionMode::Blocks) before = CutArea(m_frame, monitor.layout.area);
  const Supply answer = TakeTurn(monitor);
  // A turn that brought nothing yet is asked again.
  if (answer != Supply::Waiting) m_nextTurn = (turn + 1) % m_monitors.size();
  const bool intervalChanged = TimeTheTurns(answer);
  if (answer == Supply::Ready) {
    if (FadesIn(monitor)) {
      // The fade is this picture's transition: the timer is off until it ends.
      m_services.host.SetTimer(std::nullopt);
      monitor.plainNext = false;
      StartLiving(monitor, std::move(before));
      return;
    }
    m_services.screen.FrameChanged(monitor.layout.area);
    PaintWithTimerOff(&monitor, std::nullopt);
    StartLiving(monitor, std::nullopt);
  } else if (intervalChanged) {
    // Switched on again, the timer runs on the new interval from now.
    m_services.host.SetTimer(m_interval);
  }
}

bool ShowCycle::FadesIn(const MonitorShow& monitor) const {
  // A monitor's first picture comes plain, as does every one with transitions off.
  if (monitor.plainNext || !m_services.settings.TransitionsOn()) return false;
  switch (m_transition) {
    case TransitionMode::Blocks:
      return false;
    case TransitionMode::Crossfade:
      return true;
    case TransitionMode::Mixed:
      break;
  }
  return monitor.turns % 2 == 0;
}

void ShowCycle::StartLiving(MonitorShow& monitor, std::optional<Image> before) {
  ++monitor.turns;
  m_lastShown = IndexOf(monitor);
  if (m_browsing) Remember(monitor);
  // The path lasts through the picture's stand and the next one's fade.
  const auto travel = std::chrono::milliseconds(m_delayMilliseconds) + kCrossfadeTime;
  m_living.Arrived(IndexOf(monitor), m_frame, monitor.layout.area, std::move(monitor.moving), monitor.turns, travel,
                   std::move(before), m_services.now());
  monitor.moving.clear();
  m_services.host.WantFrames(WantsFrames());
}

void ShowCycle::FrameDue(LivingPhotos::Clock::time_point shownAt) {
  // Nothing is drawn under a transition's feet: its frame and surfaces are in use.
  if (!m_showing || m_paintDepth > 0 || m_frame.Empty()) return;
  Screen& screen = m_services.screen;
  const bool shared = m_monitors.size() > 1;
  // Paused, nothing moves; only the I key's line goes in its time.
  const std::vector<LivingPhotos::Drawn> drawnNow =
      m_paused ? std::vector<LivingPhotos::Drawn>{} : m_living.Frame(m_frame, shownAt);
  for (const LivingPhotos::Drawn& drawn : drawnNow) {
    if (drawn.monitor >= m_monitors.size()) continue;
    const MonitorShow& monitor = m_monitors[drawn.monitor];
    if (!drawn.drawnByScreen) screen.FrameChanged(drawn.area);
    if (shared) screen.Clip(monitor.layout.area);
    screen.Target().CopyRect(drawn.area, screen.FrameCanvas(), drawn.area);
    DrawCaption(monitor);
    if (shared) screen.Clip(std::nullopt);
    if (drawn.monitor == 0) DrawClock();
    // The picture stands now: the next one comes one delay from here.
    if (drawn.fadeEnded) m_services.host.SetTimer(m_interval);
  }
  if (m_notice && !m_monitors.empty() && m_living.WantsFrames()) DrawNotice();
  if (!m_paused) UpdateClock();
  if (m_infoBox && !drawnNow.empty()) DrawInfo();
  if (m_infoUntil && shownAt >= *m_infoUntil) {
    HideInfo();
    for (const MonitorShow& monitor : m_monitors) DrawCaption(monitor);
    DrawClock();
  }
  if (!WantsFrames()) m_services.host.WantFrames(false);
}

void ShowCycle::Remember(MonitorShow& monitor) {
  monitor.history.Shown({CutArea(m_frame, monitor.layout.area), monitor.caption, monitor.captionStyle, monitor.moving,
                         monitor.details});
}

void ShowCycle::Browse(ShowKey key) {
  if (m_monitors.empty() || m_paintDepth > 0) return;
  MonitorShow& monitor = m_monitors[std::min(m_lastShown, m_monitors.size() - 1)];
  switch (key) {
    case ShowKey::Next:
      if (const ShownPicture* again = monitor.history.Forward()) {
        ShowAtOnce(monitor, *again);
        return;
      }
      {
        // The next from the supply, plain; one not ready yet comes by the timer.
        MonitorShow& next = m_monitors[NextTurn()];
        next.plainNext = true;
        const Supply answer = TakeTurn(next);
        if (answer != Supply::Waiting) m_nextTurn = (IndexOf(next) + 1) % m_monitors.size();
        TimeTheTurns(answer);
        if (answer == Supply::Ready) {
          m_services.screen.FrameChanged(next.layout.area);
          PaintWithTimerOff(&next, std::nullopt);
          StartLiving(next, std::nullopt);
        } else {
          m_services.host.SetTimer(m_interval);
        }
      }
      break;
    case ShowKey::Previous:
      if (const ShownPicture* before = monitor.history.Back()) ShowAtOnce(monitor, *before);
      break;
    case ShowKey::Pause:
      TogglePause();
      return;
    case ShowKey::Info:
      ShowInfo();
      return;
    case ShowKey::Other:
      return;
  }
  if (m_paused) m_services.host.SetTimer(std::nullopt);
}

void ShowCycle::ShowAtOnce(MonitorShow& monitor, const ShownPicture& shown) {
  HideInfo();
  ComposeInto(m_frame, shown.picture, monitor.layout.area);
  monitor.caption = shown.caption;
  monitor.captionStyle = shown.captionStyle;
  monitor.details = shown.details;
  monitor.moving = shown.moving;
  monitor.skipPicture = false;
  monitor.plainNext = true;
  m_services.screen.FrameChanged(monitor.layout.area);
  PaintWithTimerOff(&monitor, std::nullopt);
  // Shown again, not newly: it stays where it stands in the history.
  ++monitor.turns;
  const auto travel = std::chrono::milliseconds(m_delayMilliseconds) + kCrossfadeTime;
  m_living.Arrived(IndexOf(monitor), m_frame, monitor.layout.area, std::move(monitor.moving), monitor.turns, travel,
                   std::nullopt, m_services.now());
  monitor.moving.clear();
  m_services.host.WantFrames(WantsFrames());
}

void ShowCycle::TogglePause() {
  m_paused = !m_paused;
  if (m_paused) {
    m_pausedAt = m_services.now();
    m_services.host.SetTimer(std::nullopt);
    m_services.host.WantFrames(false);
    return;
  }
  m_living.Delay(m_services.now() - m_pausedAt);
  m_services.host.SetTimer(m_interval);
  m_services.host.WantFrames(WantsFrames());
}

namespace {
constexpr std::chrono::seconds kInfoTime{4};
}  // namespace

void ShowCycle::ShowInfo() {
  if (m_monitors.empty()) return;
  HideInfo();
  m_infoMonitor = std::min(m_lastShown, m_monitors.size() - 1);
  const MonitorShow& monitor = m_monitors[m_infoMonitor];
  m_infoText = monitor.details.empty() ? monitor.caption : monitor.details;
  if (m_infoText.empty()) return;
  m_infoUntil = m_services.now() + kInfoTime;
  DrawInfo();
  m_services.host.WantFrames(WantsFrames());
}

// Above where the caption stands, a little larger than it.
void ShowCycle::DrawInfo() {
  if (!m_infoUntil || m_infoMonitor >= m_monitors.size()) return;
  const fx::Rect& area = m_monitors[m_infoMonitor].layout.area;
  const Font font{Face::PhotoCaption, PhotoCaptionPixels(fx::SizeOf(area)) * 3 / 2};
  const int shadow = PhotoShadowOffset(font.pixels);
  const std::string line = Elided(m_infoText, PhotoCaptionRoom(area), [&](const std::string& t) {
    return m_services.screen.MeasureText(t, font).width + shadow;
  });
  const TextExtent extent = m_services.screen.MeasureText(line, font);
  const fx::Point caption = PhotoCaptionAt(area);
  const fx::Point at{caption.x, caption.y - extent.height - shadow * 2};
  m_services.screen.DrawTextAt(line, font, {at.x + shadow, at.y + shadow}, kBlackColour);
  m_services.screen.DrawTextAt(line, font, at, kWhiteColour);
  m_infoBox = fx::Rect{at.x, at.y, at.x + extent.width + shadow, at.y + extent.height + shadow};
}

void ShowCycle::HideInfo() {
  if (m_infoBox && !m_frame.Empty()) {
    m_services.screen.Target().CopyRect(*m_infoBox, m_services.screen.FrameCanvas(), *m_infoBox);
  }
  m_infoBox.reset();
  m_infoUntil.reset();
}

void ShowCycle::DrawOverlays() {
  DrawNotice();
  DrawClock();
}

std::optional<fx::Rect> ShowCycle::CaptionBox(const MonitorShow& monitor) {
  switch (monitor.captionStyle) {
    case CaptionStyle::None:
      break;
    case CaptionStyle::Bar:
      return CaptionBarOn(monitor.layout.area, monitor.layout.picture).bar;
    case CaptionStyle::Photo:
      if (!monitor.caption.empty()) return PhotoCaptionBox(m_services.screen, monitor.layout.area, monitor.caption);
      break;
  }
  return std::nullopt;
}

void ShowCycle::DrawClock() {
  if (!m_clockOn || !m_showing || m_monitors.empty()) return;
  if (!m_clockText) m_clockText = m_services.clock();
  if (!m_clockText) return;
  MonitorShow& primary = m_monitors.front();
  const std::optional<fx::Rect> caption = primary.skipPicture ? std::nullopt : CaptionBox(primary);
  const ClockLayout layout = PlaceClock(m_services.screen, primary.layout.area, *m_clockText, m_clockMoves, caption);
  core::DrawClock(m_services.screen, layout, *m_clockText);
  m_clockBox = layout.box;
}

void ShowCycle::UpdateClock() {
  if (!m_clockOn || !m_showing || m_paintDepth > 0) return;
  const std::optional<ClockText> now = m_services.clock();
  if (now == m_clockText) return;
  // The picture comes back where the clock stood; the clock stands elsewhere.
  if (m_clockBox && !m_frame.Empty()) {
    m_services.screen.Target().CopyRect(*m_clockBox, m_services.screen.FrameCanvas(), *m_clockBox);
  }
  m_clockBox.reset();
  m_clockText = now;
  ++m_clockMoves;
  DrawClock();
}

void ShowCycle::FormPaint(std::optional<fx::Rect> area) { PaintWithTimerOff(nullptr, area); }

// The timer is off for the whole of every paint. Switching it on restarts
// its interval: the next tick comes one delay after the transition has
// finished, however long it took.
void ShowCycle::PaintWithTimerOff(MonitorShow* only, std::optional<fx::Rect> area) {
  ShowHost& host = m_services.host;
  host.SetTimer(std::nullopt);
  for (MonitorShow& monitor : m_monitors) {
    if (only != nullptr ? &monitor == only : (!area || fx::Meet(*area, monitor.layout.area))) {
      PaintMonitor(monitor, area);
    }
  }
  host.SetTimer(m_interval);
}

void ShowCycle::PaintMonitor(MonitorShow& monitor, std::optional<fx::Rect> area) {
  Screen& screen = m_services.screen;
  std::uint8_t effectType = m_pictures.TakeNextEffect();
  if (monitor.plainNext) {
    effectType = 0;
    monitor.plainNext = false;
  }
  if (monitor.skipPicture) return;
  const fx::Rect& bounds = monitor.layout.area;
  // Monitors share one window: a transition and its caption are held to
  // their own monitor, or the grid's extra column and row, or a long
  // caption, would touch the neighbour.
  const bool shared = m_monitors.size() > 1;
  if (shared) screen.Clip(area ? fx::Intersection(*area, bounds) : bounds);
  ++m_paintDepth;
  AreaCanvas source(screen.FrameCanvas(), bounds);
  AreaCanvas target(screen.Target(), bounds);
  // At a given Speed a transition lasts on every monitor what it lasts on
  // the 1024 x 768 screen the speeds were set for.
  fx::RunEffect(effectType, source, target, monitor.layout.blockSize, static_cast<std::int16_t>(m_blockDelay),
                kNoInputSeen, kNoDialogInputSeen, m_services.host.Queue(), m_services.random,
                fx::PaceScale{fx::kXgaGridBlocks});
  --m_paintDepth;
  DrawCaption(monitor);
  if (shared) screen.Clip(area);
  if (&monitor == &m_monitors.front()) DrawClock();
}

void ShowCycle::DrawCaption(const MonitorShow& monitor) {
  switch (monitor.captionStyle) {
    case CaptionStyle::None:
      return;
    case CaptionStyle::Bar:
      DrawCaptionBar(m_services.screen, monitor.layout.area, monitor.layout.picture, monitor.caption);
      return;
    case CaptionStyle::Photo:
      DrawPhotoCaption(m_services.screen, monitor.layout.area, monitor.caption);
      return;
  }
}

void ShowCycle::MonitorsChanged() {
  std::vector<fx::Rect> before;
  for (const MonitorShow& monitor : m_monitors) before.push_back(monitor.layout.area);
  // What lived on the monitors starts again with their next pictures.
  m_living.StopAll();
  m_services.host.WantFrames(false);
  m_screen = m_services.screen.Size();
  LayOut();
  if (!m_showing) return;  // the next show lays itself out
  const Image previous = std::move(m_frame);
  Supply answer = Supply::Ready;
  if (MakeFrame()) {
    std::vector<fx::Rect> areas;
    for (std::size_t k = 0; k < m_monitors.size(); ++k) {
      MonitorShow& monitor = m_monitors[k];
      areas.push_back(monitor.layout.area);
      // A monitor that stays where it was keeps what it shows; a new or
      // moved one takes its next picture, as does every one after a frame
      // that could not be made.
      if (!previous.Empty() && k < before.size() && before[k] == monitor.layout.area) {
        CopyArea(previous, m_frame, monitor.layout.area);
        monitor.plainNext = true;
        continue;
      }
      StartAfresh(monitor);
      const Supply taken = TakeTurn(monitor);
      if (taken != Supply::Ready) answer = taken;
    }
    m_supply->Keep(areas);
  }
  FrameChanged();
  if (TimeTheTurns(answer)) m_services.host.SetTimer(m_interval);
  // The notice moves with the primary monitor, back to its top.
  if (m_notice) {
    m_noticeTop = 1;
    m_notice = PlaceNotice(m_notice->text);
  }
}

void ShowCycle::ShowNotice(const std::string& text) {
  m_notice = PlaceNotice(text);
  DrawNotice();
}

void ShowCycle::DrawNotice() {
  if (m_notice) core::DrawNotice(m_services.screen, *m_notice, m_services.screen.Scale());
}

// Notices stand on the primary monitor, walking down it one label at a time.
Notice ShowCycle::PlaceNotice(const std::string& text) {
  const fx::Size label = MeasureNotice(m_services.screen, text, m_services.screen.Scale());
  const int labelWidth = label.width, labelHeight = label.height;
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

}  // namespace dalvane::core
