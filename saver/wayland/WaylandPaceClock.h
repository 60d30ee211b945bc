// The pacing clock of the Wayland front end: CLOCK_MONOTONIC, and a sleep
// that the compositor's connection ends as soon as anything arrives on it.
// Before each sleep the drawing so far goes out, at most once a frame: each
// output commits only when the compositor has shown its last commit.
#pragma once

#include <functional>

#include "effects/PaceClock.h"

struct wl_display;

namespace dalvane::wayland {

class WaylandPaceClock final : public fx::PaceClock {
 public:
  // `beforeSleep` commits what is ready to go out.
  WaylandPaceClock(wl_display* display, std::function<void()> beforeSleep)
      : m_display(display), m_beforeSleep(std::move(beforeSleep)) {}

  fx::PaceTime Now() const override;
  void WaitUntil(fx::PaceTime due) override;

  // Waits up to `milliseconds` (-1: for ever, 0: not at all) for the
  // compositor, reads and handles what it sent. False when the connection
  // is gone, at once and without waiting from then on.
  bool Read(int milliseconds);
  // The connection is gone: a transition that runs has nothing to wait for.
  bool Lost() const { return m_lost; }
  // Reads what has arrived, unless the connection was looked at less than
  // kReadInterval ago: a system call for every block would cost more than the copies.
  void ReadSometimes();

  static constexpr fx::PaceTime kReadInterval = std::chrono::milliseconds(1);

 private:
  bool ReadOnce(int milliseconds);

  wl_display* m_display;
  std::function<void()> m_beforeSleep;
  fx::PaceTime m_lastLook{};
  bool m_lost = false;
};

}  // namespace dalvane::wayland
