// The pacing clock of the X front end: CLOCK_MONOTONIC, and a sleep that the
// X connection ends as soon as anything arrives on it. It also keeps the
// connection's reads down: a read or a flush for every block would cost a
// system call each, so the drawing is flushed before each sleep, and the
// server is read at most once per kServerReadInterval besides.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "effects/PaceClock.h"

#include <X11/Xlib.h>

namespace dalvane::x11 {

class X11PaceClock final : public fx::PaceClock {
 public:
  explicit X11PaceClock(Display* display) : m_display(display) {}

  fx::PaceTime Now() const override;
  // Flushes the drawing, so what has been copied so far is on the screen
  // while the thread sleeps; sleeps until the wake-up tick of `due`, or
  // until the server sends something, which is then read into the queue.
  void WaitUntil(fx::PaceTime due) override;

  // Reads what the server has sent into the queue, unless the connection was
  // looked at (read, or slept on) less than kServerReadInterval ago. True when
  // events wait in the queue after it.
  bool ReadServer();

  static constexpr fx::PaceTime kServerReadInterval = std::chrono::milliseconds(1);

 private:
  Display* m_display;
  fx::PaceTime m_lastLook{};
};

}  // namespace dalvane::x11
