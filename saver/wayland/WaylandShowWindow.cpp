/*
 * Runs the slide show over one surface per output, which the core sees as a single frame. Map
 * collects outputs and seats and gets the surfaces sized; Run, which needs an attached session,
 * starts the show and repeats Step: input, layout, restart, timer, moving frame, commits, sleep.
 * Compositor events mostly just raise m_layoutDue or fill m_queue, and Step acts on them later.
 * The session calls back through the Screen and ShowHost methods, and m_clock calls
 * CommitReadyFrames before a sleep.
 */
#include "saver/wayland/WaylandShowWindow.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "saver/wayland/PixelSurface.h"


namespace dalvane::wayland {
namespace {

// OR-ed into a colour to set its top byte, the alpha: 0x00336699 becomes 0xFF336699.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The keys a photo library's show may browse with; the others end it.
core::ShowKey BrowseKeyOf(std::uint32_t keysym) {
  // The letter stands in both cases because Shift or Caps Lock changes the keysym.
  constexpr std::pair<std::uint32_t, core::ShowKey> kKeys[] = {
      {XKB_KEY_Right, core::ShowKey::Next}, {XKB_KEY_Left, core::ShowKey::Previous},
      {XKB_KEY_space, core::ShowKey::Pause}, {XKB_KEY_i, core::ShowKey::Info}, {XKB_KEY_I, core::ShowKey::Info},
  };
  for (const auto& [code, meaning] : kKeys) {
    if (code == keysym) return meaning;
  }
  return core::ShowKey::Other;
}


// How long the compositor may take to give the new surfaces their sizes.
constexpr int kMapSeconds = 5;

}  // namespace

// Members are initialised in the header's order, so m_clock exists before m_queue takes it. The
// queue's last test turns true when a running transition should finish at once.
WaylandShowWindow::WaylandShowWindow(WaylandConnection& connection, SurfaceRole role, ext_session_lock_v1* lock)
    : m_connection(connection),
      m_role(role),
      m_lock(lock),
      m_xkb(xkb_context_new(XKB_CONTEXT_NO_FLAGS)),
      m_clock(connection.Display(), [this] { CommitReadyFrames(); }),
      m_queue(m_clock, [this] { DeliverInput(); },
              [this] { return m_session != nullptr && m_session->InPasswordDialog(); },
              [this] { return m_promptAnswered || m_layoutDue || m_clock.Lost(); }) {}

// Stops the announcements first, then drops surfaces before the outputs they were made for, and
// seats before the xkb context they were given. The flush sends the requests this leaves buffered,
// as the connection outlives the window.
WaylandShowWindow::~WaylandShowWindow() {
  m_connection.Watch(nullptr);
  m_surfaces.clear();
  m_seats.clear();
  m_outputs.clear();
  if (m_xkb != nullptr) xkb_context_unref(m_xkb);
  wl_display_flush(m_connection.Display());
}

void WaylandShowWindow::Announced(const WaylandConnection::Announcement& announcement) {
  wl_registry* registry = m_connection.Registry();
  if (announcement.seat) {
    // Version 7 at most: the show reads no high-resolution wheel steps.
    auto* seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, announcement.name, &wl_seat_interface, std::min(announcement.version, 7u)));
    // Sink is a private base: the conversion is allowed here, but would not be inside make_unique.
    SeatInput::Sink& sink = *this;
    m_seats[announcement.name] = std::make_unique<SeatInput>(seat, announcement.name, m_xkb, sink);
    return;
  }
  // Binding above the announced version is a protocol error: 3 announced binds 3, 5 announced
  // binds 4.
  auto* output = static_cast<wl_output*>(
      wl_registry_bind(registry, announcement.name, &wl_output_interface, std::min(announcement.version, 4u)));
  m_outputs[announcement.name] = std::make_unique<WaylandOutput>(
      output, announcement.name, std::min(announcement.version, 4u), m_connection.Globals().outputManager,
      [this] { m_layoutDue = true; });
}

void WaylandShowWindow::Removed(std::uint32_t name) {
  // The objects go at the next layout, outside any transition that may be drawing into them.
  if (m_outputs.count(name) != 0) {
    m_goneOutputs.insert(name);
    m_layoutDue = true;
  }
  m_seats.erase(name);
}

// Finds the output behind a surface and gives its logical position, not its area in the frame.
// Empty for an unknown surface or an output that has not reported yet.
std::optional<fx::Point> WaylandShowWindow::SurfaceOrigin(wl_surface* surface) const {
  for (const auto& [name, output] : m_surfaces) {
    if (output->Surface() != surface) continue;
    const auto known = m_outputs.find(name);
    if (known == m_outputs.end()) return std::nullopt;
    if (const std::optional<core::OutputReport> report = known->second->Report()) {
      return fx::Point{report->logical.left, report->logical.top};
    }
  }
  return std::nullopt;
}

void WaylandShowWindow::LayOut() {
  // Cleared first, so that a request raised by a surface during this layout is kept for the next
  // one.
  m_layoutDue = false;
  // Outputs the compositor took away go now.
  for (const std::uint32_t name : m_goneOutputs) {
    m_surfaces.erase(name);
    m_outputs.erase(name);
  }
  m_goneOutputs.clear();
  std::vector<core::OutputReport> reports;
  for (const auto& [name, output] : m_outputs) {
    const auto surface = m_surfaces.find(name);
    // A closed surface takes no place in the frame, but its entry stays in m_surfaces until the
    // output goes. Without that entry the next layout would make the output a new surface.
    if (surface != m_surfaces.end() && surface->second->Closed()) continue;
    if (const std::optional<core::OutputReport> report = output->Report()) reports.push_back(*report);
  }
  m_placement = core::PlaceOutputs(reports);
  std::vector<OutputSurface*> drawn;
  std::set<std::uint32_t> placed;
  for (const core::PlacedOutput& place : m_placement.outputs) {
    std::unique_ptr<OutputSurface>& surface = m_surfaces[place.id];
    if (!surface) {
      surface = std::make_unique<OutputSurface>(m_connection.Globals(), m_outputs.at(place.id)->Handle(), m_role,
                                                m_lock, [this] { m_layoutDue = true; },
                                                [this](int milliseconds) { return m_clock.Read(milliseconds); });
    }
    surface->Place(place.area);
    drawn.push_back(surface.get());
    placed.insert(place.id);
  }
  std::erase_if(m_surfaces, [&](const auto& entry) { return placed.count(entry.first) == 0 && !entry.second->Closed(); });
  m_screen.SetSize(m_placement.frame);
  // The canvas gets plain pointers while m_surfaces owns the surfaces, so the new list must be set
  // before anything draws again.
  m_screen.SetOutputs(std::move(drawn));
}

// Closed surfaces count as done, since Map would otherwise wait for them until its deadline. With
// no surfaces at all this is true.
bool WaylandShowWindow::AllConfigured() const {
  return std::all_of(m_surfaces.begin(), m_surfaces.end(),
                     [](const auto& entry) { return entry.second->Configured() || entry.second->Closed(); });
}

bool WaylandShowWindow::Map() {
  m_connection.Watch(this);
  // The outputs describe themselves, then their xdg_outputs do.
  for (int round = 0; round < 2; ++round) {
    if (wl_display_roundtrip(m_connection.Display()) < 0) return false;
  }
  LayOut();
  const auto deadline = Clock::now() + std::chrono::seconds(kMapSeconds);
  // Passing the deadline is no failure: Map goes on with what it has and succeeds if any output
  // was placed. A layout in the loop may add surfaces, which are then waited for too.
  while (!AllConfigured() && Clock::now() < deadline) {
    if (!m_clock.Read(100)) return false;
    if (m_layoutDue) LayOut();
  }
  if (m_layoutDue) LayOut();
  return !m_placement.outputs.empty();
}

void WaylandShowWindow::StartShow() {
  // Set before the session is called, because DrawTextAt drops all text until then.
  m_started = true;
  m_session->Start();
  m_session->Activated();
  const fx::Size size = Size();
  m_session->Repaint({0, 0, size.width, size.height});
}

bool WaylandShowWindow::Run() {
  StartShow();
  while (!m_closed) {
    if (!Step()) return false;
  }
  return true;
}

bool WaylandShowWindow::Step(int milliseconds) {
  if (m_clock.Lost()) return false;
  DeliverInput();
  if (m_layoutDue) {
    LayOut();
    // Before the start there is no show to tell; StartShow reads the size afresh.
    if (m_started && !m_closed) m_session->MonitorsChanged();
  }
  // Close only raises this flag, as it may be called from deep inside the session; the restart
  // happens here, from the loop.
  if (m_restartDue) {
    m_restartDue = false;
    StartShow();
  }
  // While an answered password is checked no picture comes: the answer
  // waits on no transition. A tick that paints restarts the timer itself.
  const bool ticks = !m_closed && !m_promptAnswered;
  if (ticks && m_timer.TakeDue(Clock::now())) m_session->Tick();
  // Tested again because the tick may have closed the show.
  if (!m_closed) DrawFrameIfDue();
  CommitReadyFrames();
  // Outside any transition: the buffers the compositor gave back can go.
  for (auto& [name, surface] : m_surfaces) surface->DropSpares();
  if (m_clock.Lost()) return false;
  if (m_closed) return true;
  int timeout = milliseconds;
  // The shortest limit wins, and -1 means none: a caller's 100 with the timer at 40 and no frame
  // wait gives 40; -1 with 250 and 16 gives 16.
  for (const int until : {ticks ? m_timer.WaitMilliseconds(Clock::now()) : -1, FrameWaitMilliseconds()}) {
    if (until >= 0) timeout = timeout < 0 ? until : std::min(timeout, until);
  }
  // Work that came up during this pass must not wait for the compositor: Read then only takes what
  // has already arrived.
  if (!m_queue.Empty() || m_layoutDue) timeout = 0;
  return m_clock.Read(timeout);
}

void WaylandShowWindow::Wake() {
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;
  key.message = {fx::msg::kKeyDown, 0};
  m_queue.Push(std::move(key));
}

namespace {
// How long a frame that reached no output waits for the next: about one refresh.
constexpr auto kFallbackFramePeriod = std::chrono::milliseconds(16);
}  // namespace

void WaylandShowWindow::DrawFrameIfDue() {
  if (!m_framesWanted || !m_started) return;
  // One output still showing the last frame holds back the next; an output that has gone since no
  // longer counts.
  for (const std::uint32_t name : m_framesShowing) {
    const auto surface = m_surfaces.find(name);
    if (surface != m_surfaces.end() && !surface->second->ReadyForFrame()) return;
  }
  const Clock::time_point now = Clock::now();
  if (m_framesShowing.empty() && now < m_nextFrameAt) return;
  m_session->FrameDue(now);
  m_framesShowing.clear();
  // Notes the outputs that will take this frame, by the same test CommitReadyFrames uses, and so
  // before Step commits them. If none does, the next frame waits for the fallback period.
  for (auto& [name, surface] : m_surfaces) {
    if (surface->HasDrawing() && surface->ReadyForFrame()) m_framesShowing.insert(name);
  }
  m_nextFrameAt = now + kFallbackFramePeriod;
}

int WaylandShowWindow::FrameWaitMilliseconds() const {
  // Waiting for frame callbacks: their arrival wakes the loop.
  if (!m_framesWanted || !m_framesShowing.empty()) return -1;
  // Rounded up, so that 0.4 ms left sleeps 1 ms instead of spinning on 0. An overdue frame gives
  // 0, as a negative result would mean no limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_nextFrameAt - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

void WaylandShowWindow::DeliverInput() {
  while (!m_queue.Empty()) {
    // Taken off the queue before it is handled, and the state is tested afresh for each event,
    // since handling one may set the prompt's handler or close the show.
    const InputEvent event = m_queue.Take();
    if (m_inputHandler) {
      m_inputHandler(event);
      continue;
    }
    // The background show takes no input; a closed one waits for nothing.
    if (m_session == nullptr || !m_started || m_closed || m_role == SurfaceRole::Background) continue;
    switch (event.kind) {
      case InputEvent::Kind::KeyDown:
        m_session->KeyDown(BrowseKeyOf(event.keysym));
        break;
      case InputEvent::Kind::ButtonDown:
        m_session->MouseDown();
        break;
      case InputEvent::Kind::Move:
        m_session->MouseMove(event.position);
        break;
      default:
        break;
    }
  }
}

// A surface that is not ready keeps its drawing for a later call, so a slow output does not hold
// up the others. The flush is needed even without a commit: other requests may be waiting to go
// out.
void WaylandShowWindow::CommitReadyFrames() {
  for (auto& [name, surface] : m_surfaces) {
    if (surface->HasDrawing() && surface->ReadyForFrame()) surface->Commit();
  }
  wl_display_flush(m_connection.Display());
}

OutputSurface* WaylandShowWindow::PrimarySurface() {
  if (m_placement.outputs.empty()) return nullptr;
  const auto found = m_surfaces.find(m_placement.outputs[m_placement.primary].id);
  return found == m_surfaces.end() ? nullptr : found->second.get();
}

fx::Size WaylandShowWindow::Size() const {
  // Never empty, even between the last output going and the next coming.
  return {std::max(m_placement.frame.width, 1), std::max(m_placement.frame.height, 1)};
}

fx::Point WaylandShowWindow::CursorPos() const {
  for (const auto& [name, seat] : m_seats) {
    if (const std::optional<fx::Point> at = seat->PointerAt()) return *at;
  }
  // No pointer on any seat's surfaces: a point outside the frame.
  return {-1, -1};
}

void WaylandShowWindow::SetTimer(std::optional<int> milliseconds) { m_timer.Set(milliseconds, Clock::now()); }

int WaylandShowWindow::Scale() const {
  const OutputSurface* primary = const_cast<WaylandShowWindow*>(this)->PrimarySurface();
  if (primary == nullptr || primary->Logical().width <= 0) return 1;
  // Pixels per logical unit, rounded up: 2880 pixels over 1920 units give (2880 + 1919) / 1920 =
  // 2. The test above keeps a surface without a logical width from dividing by zero.
  return std::max(1, (primary->Area().Width() + primary->Logical().width - 1) / primary->Logical().width);
}

void WaylandShowWindow::SetFrame(const core::Image* frame) {
  m_frame.Show(frame);
  if (frame == nullptr) return;
  // An output that cannot have a buffer cannot show the frame: the show
  // meets it as memory refused for the frame itself, with its notice.
  for (const auto& [name, surface] : m_surfaces) {
    if (surface->Closed() || surface->HoldsABuffer()) continue;
    // Lets go of the image before throwing, so that no refused frame stays in the view.
    m_frame.Show(nullptr);
    throw std::bad_alloc();
  }
}

void WaylandShowWindow::Fill(const fx::Rect& area, core::Colour colour) { m_screen.Fill(area, kOpaque | colour); }

core::TextExtent WaylandShowWindow::MeasureText(std::string_view text, const core::Font& font) {
  return m_text.Measure(text, font);
}

void WaylandShowWindow::DrawTextAt(std::string_view text, const core::Font& font, fx::Point at, core::Colour colour) {
  if (!m_started) return;
  const posix::TextBitmap bitmap = m_text.Render(text, font, colour);
  m_screen.DrawOn(posix::InkArea(bitmap, at), [&](const PixelView& view) { BlendOnto(view, bitmap, at); });
}

void WaylandShowWindow::Close() {
  if (m_mayClose && !m_mayClose()) {
    // The session stays locked: the show starts again on it.
    m_restartDue = true;
    return;
  }
  // Set before Hidden, so that whatever the session does there already meets a closed window. Run
  // leaves its loop once the current Step returns.
  m_closed = true;
  m_session->Hidden();
}

}  // namespace dalvane::wayland
