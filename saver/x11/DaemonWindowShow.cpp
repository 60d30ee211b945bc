#include "saver/x11/DaemonWindowShow.h"

#include "saver/x11/NoticePainter.h"
#include "saver/x11/X11Canvas.h"
#include "saver/x11/X11EventQueue.h"
#include "saver/x11/XErrorTrap.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace dalvane::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// The daemon expects a saver to go at once on SIGTERM, even in the middle of
// a slow transition; everything we hold dies with the process and the X
// server frees what the connection held.
void EndAtOnce(int) { _exit(0); }

int OnXError(Display*, XErrorEvent* event) {
  // The daemon's window went away under us: the show has nowhere to go.
  if (event->error_code == BadWindow || event->error_code == BadDrawable) _exit(0);
  return 0;
}

int OnConnectionLost(Display*) { _exit(1); }

class DaemonWindow final : public core::ShowWindow {
 public:
  DaemonWindow(Display* display, Window window) : m_display(display), m_window(window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    m_size = {attributes.width, attributes.height};
    m_depth = attributes.depth;
    // Exposure and structure only: another client already selects the
    // button presses of a daemon's window, and a second one is refused.
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    m_screen = std::make_unique<DrawableCanvas>(display, window, m_size.width, m_size.height);
  }

  void Attach(core::ShowSession& session) { m_session = &session; }
  fx::Size WindowSize() const { return m_size; }

  fx::Size ScreenSize() const override { return m_size; }
  bool IsEightBitDisplay() const override { return m_depth == 8; }
  fx::Point CursorPos() const override { return {-1, -1}; }
  void CursorStep(int) override {}
  void SetTimerInterval(int milliseconds) override { m_interval = std::chrono::milliseconds(milliseconds); }
  void SetTimerEnabled(bool enabled) override {
    m_timerDue = enabled ? std::optional<Clock::time_point>(Clock::now() + m_interval) : std::nullopt;
  }
  void CreateFrame(fx::Size size) override {
    m_frame = std::make_unique<FramePixmap>(m_display, m_window, size.width, size.height);
  }
  void ReleaseFrame() override { m_frame.reset(); }
  void UploadFrame(const core::Image& frame) override {
    if (m_frame) m_frame->Upload(frame);
  }
  fx::Canvas& FrameCanvas() override { return m_frame->Canvas(); }
  fx::Canvas& ScreenCanvas() override { return *m_screen; }
  fx::EventQueue& Queue() override { return m_queue; }
  void FillBlack(const fx::Rect& area) override { m_screen->FillBlack(area); }
  void ClipScreen(std::optional<fx::Rect> area) override {
    m_screen->Clip(area);
    m_painter.Clip(area);
  }
  fx::Size MeasureNotice(const std::string& text) override { return m_painter.Measure(text); }
  void DrawNotice(const core::Notice& notice) override {
    UseFltkDrawing();
    m_painter.Draw(notice.text, notice.at);
    XFlush(m_display);
  }
  fx::Size MeasureCaption(const std::string& text, int points) override {
    return m_painter.MeasureCaption(text, points);
  }
  void DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point at, int points) override {
    UseFltkDrawing();
    m_painter.DrawCaption(text, bar, at, points);
  }
  void DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) override {
    UseFltkDrawing();
    m_painter.DrawPhotoCaption(text, at, pixels);
    XFlush(m_display);
  }
  fx::Size MeasurePhotoCaption(const std::string& text, int pixels) override {
    return m_painter.MeasurePhotoCaption(text, pixels);
  }
  // Neither closing, nor the system's saver state, nor stacking is ours to touch here.
  void Close() override {}
  void SetScreenSaverRunning(bool) override {}
  void Maximise() override {}
  void RaiseToTop() override {}
  void RestoreHostWindow() override {}

  // One pass of the loop: handles what X sent, then waits for X or the timer.
  void Step();

 private:
  void UseFltkDrawing() {
    // FLTK's text functions draw into fl_window with fl_gc; a context of
    // their own keeps their colours out of the block copies.
    if (m_textGc == nullptr) m_textGc = XCreateGC(m_display, m_window, 0, nullptr);
    fl_window = m_window;
    fl_gc = m_textGc;
  }
  void Resize(fx::Size size);

  Display* m_display;
  Window m_window;
  fx::Size m_size;
  int m_depth = 24;
  core::ShowSession* m_session = nullptr;
  X11EventQueue m_queue{m_display, [] { return false; }};
  std::unique_ptr<DrawableCanvas> m_screen;
  std::unique_ptr<FramePixmap> m_frame;
  GC m_textGc = nullptr;
  NoticePainter m_painter;
  std::chrono::milliseconds m_interval{8000};
  std::optional<Clock::time_point> m_timerDue;
};

void DaemonWindow::Resize(fx::Size size) {
  m_size = size;
  m_screen->Resize(size.width, size.height);
  m_session->Restart();
}

void DaemonWindow::Step() {
  std::optional<fx::Rect> damage;
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    if (event.xany.window != m_window) continue;
    if (event.type == DestroyNotify) _exit(0);
    if (event.type == ConfigureNotify &&
        (event.xconfigure.width != m_size.width || event.xconfigure.height != m_size.height)) {
      Resize({event.xconfigure.width, event.xconfigure.height});
      damage = fx::Rect{0, 0, m_size.width, m_size.height};
    } else if (event.type == Expose) {
      const fx::Rect exposed{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                             event.xexpose.y + event.xexpose.height};
      damage = damage ? fx::Union(*damage, exposed) : exposed;
    }
  }
  if (damage) m_session->Repaint(*damage);
  if (m_timerDue && Clock::now() >= *m_timerDue) {
    // Like a periodic timer: a tick that paints restarts it itself.
    m_timerDue = Clock::now() + m_interval;
    m_session->Tick();
  }
  XFlush(m_display);
  int timeout = -1;
  if (m_timerDue) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_timerDue - Clock::now()).count();
    timeout = static_cast<int>(std::max<long long>(0, left));
  }
  if (XPending(m_display) > 0) return;
  pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
  poll(&connection, 1, timeout);
}

// Input never ends a show in the daemon's window, so no password is ever asked for.
class NoPasswordHere final : public core::PasswordProvider {
 public:
  core::UsePassword ReadUsePassword() override { return core::UsePassword::No; }
  core::PasswordAnswer Verify() override { return core::PasswordAnswer::Verified; }
};

}  // namespace

int RunDaemonWindowShow(Display* display, core::ShowSession& session, const core::DaemonOptions& options) {
  signal(SIGTERM, EndAtOnce);
  const Window window = options.window ? static_cast<Window>(*options.window) : DefaultRootWindow(display);
  {
    XErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || trap.Failed()) {
      std::fprintf(stderr, "dalvane: window 0x%lx does not exist\n", window);
      return 1;
    }
  }
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnConnectionLost);
  NoPasswordHere password;
  DaemonWindow daemonWindow(display, window);
  session.CreateShow(daemonWindow, password);
  daemonWindow.Attach(session);
  session.Start();
  // The window may be on screen already: draw the first picture without waiting for an Expose.
  const fx::Size size = daemonWindow.WindowSize();
  session.Repaint({0, 0, size.width, size.height});
  while (true) daemonWindow.Step();
}

}  // namespace dalvane::x11
