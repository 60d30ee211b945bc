// The pacing clock on Windows: the performance counter, and waits on a
// waitable timer that a message arriving in the thread's queue cuts short.
// A process that has not asked for a finer timer sleeps in whole ticks of
// the system timer (15.6 ms on current Windows), so the timer is a
// high-resolution one where the system offers it; elsewhere the system timer
// is raised to 1 ms while a transition waits.
#pragma once

#include "effects/PaceClock.h"

namespace dalvane::win32 {

class Win32PaceClock final : public fx::PaceClock {
 public:
  enum class Timer {
    HighResolution,  // a high-resolution waitable timer
    RaisedPeriod,    // a plain one, with timeBeginPeriod(1) while a transition waits
    None,            // no timer could be made: a message wait in whole milliseconds, period raised too
  };

  // Takes the best timer the system gives, no better than `best`.
  explicit Win32PaceClock(Timer best = Timer::HighResolution);
  ~Win32PaceClock() override;
  Win32PaceClock(const Win32PaceClock&) = delete;
  Win32PaceClock& operator=(const Win32PaceClock&) = delete;

  Timer InUse() const { return m_inUse; }

  fx::PaceTime Now() const override;
  void WaitUntil(fx::PaceTime due) override;
  void PacingStarts() override;
  void PacingEnds() override;

 private:
  void* m_timer = nullptr;  // HANDLE of the waitable timer
  long long m_frequency = 1;
  Timer m_inUse = Timer::None;
};

}  // namespace dalvane::win32
