// The clock a transition is paced by: a monotonic time and a wait until a
// given time. Front ends give the platform's precise wait; tests a fake one.
#pragma once

#include <chrono>

namespace dalvane::fx {

// Monotonic time from an origin of the clock's choosing.
using PaceTime = std::chrono::nanoseconds;

// How often at most a platform clock wakes the thread while it paces. On a
// busy virtual machine a wake-up costs as much processor time as dozens of
// block copies, and a transition falls due about every millisecond; several
// wake-ups to a screen refresh still show the picture growing smoothly.
inline constexpr PaceTime kWakeInterval = std::chrono::milliseconds(4);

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
