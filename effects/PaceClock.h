// The clock a transition is paced by: a monotonic time and a wait until a
// given time. Front ends give the platform's precise wait; tests a fake one.
#pragma once

#include <chrono>

namespace dalvane::fx {

// Monotonic time from an origin of the clock's choosing.
using PaceTime = std::chrono::nanoseconds;

// How often at most a platform clock wakes the thread while it paces. A
// wake-up (sleep, flush, wake) costs about 100 us of processor time on a busy
// virtual machine, as much as dozens of block copies, and a default-speed
// transition falls due every 1.2 ms. One wake-up to each refresh of a 60 Hz
// screen is as often as the screen can show the picture growing, for a
// thirteenth of the cost; a show's minute of transitions then takes about
// 0.3 s of processor time instead of 0.6 s at twice the rate.
inline constexpr PaceTime kWakeInterval = std::chrono::milliseconds(16);

// The first tick of kWakeInterval at or after `due`.
constexpr PaceTime WakeTickFor(PaceTime due) {
  const auto ticks = due / kWakeInterval;
  return (ticks * kWakeInterval < due ? ticks + 1 : ticks) * kWakeInterval;
}

class PaceClock {
 public:
  virtual ~PaceClock() = default;

  virtual PaceTime Now() const = 0;

  // Sleeps until about `due` (a platform clock until WakeTickFor(due)), or
  // until something arrives in the thread's message queue. It may wake
  // early for other reasons too, or late: callers look at the time and the
  // queue again.
  virtual void WaitUntil(PaceTime due) = 0;

  // Bracket the waits of one transition, in nested pairs (a transition run
  // from message handling inside another one has its own pair). A platform
  // whose precise waits need a system-wide setting raises it only for that long.
  virtual void PacingStarts() {}
  virtual void PacingEnds() {}
};

}  // namespace dalvane::fx
