#include "saver/x11/DaemonWindowShow.h"

#include "saver/core/show/DueTimer.h"
#include "saver/x11/X11Screen.h"
#include "saver/x11/X11EventQueue.h"
#include "saver/x11/XErrorTrap.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace dalvane::x11 {

namespace {

using Clock = core::DueTimer::Clock;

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

class DaemonWindow final : public core::ShowHost {
 public:
  DaemonWindow(Display* display, Window window) : m_display(display), m_window(window), m_screen(display, {}, false) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    // Exposure and structure only: another client already selects the
    // button presses of a daemon's window, and a second one is refused.
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    m_screen.Show(window, {attributes.width, attributes.height});
  }

  void Attach(core::ShowSession& session) { m_session = &session; }
  X11Screen& Screen() { return m_screen; }

  // Neither closing, nor the system's saver state, nor stacking is ours to touch here.
  fx::EventQueue& Queue() override { return m_queue; }
  void SetTimer(std::optional<int> milliseconds) override { m_timer.Set(milliseconds, Clock::now()); }
  void Close() override {}
  // Frames of moving photos at the display's usual refresh.
  void WantFrames(bool wanted) override {
    m_frames.Set(wanted ? std::optional<int>(kFrameMilliseconds) : std::nullopt, Clock::now());
  }

  // One pass of the loop: handles what X sent, then waits for X or the timer.
  void Step();

 private:
  void Resize(fx::Size size);

  Display* m_display;
  Window m_window;
  X11Screen m_screen;
  core::ShowSession* m_session = nullptr;
  X11EventQueue m_queue{m_display, [] { return false; }};
  static constexpr int kFrameMilliseconds = 16;
  core::DueTimer m_timer;
  core::DueTimer m_frames;
};

void DaemonWindow::Resize(fx::Size size) {
  m_screen.Resize(size);
  m_session->Restart();
}

void DaemonWindow::Step() {
  std::optional<fx::Rect> damage;
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    if (event.xany.window != m_window) continue;
    if (event.type == DestroyNotify) _exit(0);
    const fx::Size size = m_screen.Size();
    if (event.type == ConfigureNotify && (event.xconfigure.width != size.width || event.xconfigure.height != size.height)) {
      Resize({event.xconfigure.width, event.xconfigure.height});
      damage = fx::Rect{0, 0, event.xconfigure.width, event.xconfigure.height};
    } else if (event.type == Expose) {
      const fx::Rect exposed{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                             event.xexpose.y + event.xexpose.height};
      damage = damage ? fx::Union(*damage, exposed) : exposed;
    }
  }
  if (damage) m_session->Repaint(*damage);
  // A tick that paints restarts the timer itself.
  if (m_timer.TakeDue(Clock::now())) m_session->Tick();
  if (m_frames.TakeDue(Clock::now())) m_session->FrameDue(Clock::now());
  XFlush(m_display);
  if (XPending(m_display) > 0) return;
  int wait = -1;
  for (const int until : {m_timer.WaitMilliseconds(Clock::now()), m_frames.WaitMilliseconds(Clock::now())}) {
    if (until >= 0) wait = wait < 0 ? until : std::min(wait, until);
  }
  pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
  poll(&connection, 1, wait);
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
  session.CreateShow(daemonWindow.Screen(), daemonWindow, password);
  daemonWindow.Attach(session);
  session.Start();
  // The window may be on screen already: draw the first picture without waiting for an Expose.
  const fx::Size size = daemonWindow.Screen().Size();
  session.Repaint({0, 0, size.width, size.height});
  while (true) daemonWindow.Step();
}

}  // namespace dalvane::x11
