/*
 * Measures monotonic time and sleeps on the X connection. WaitUntil and ReadServer both record in
 * m_lastLook when the connection was last watched, so a sleep just ended spares the next read.
 */
#include "saver/x11/X11PaceClock.h"

#include <poll.h>
#include <time.h>

namespace dalvane::x11 {
namespace {

constexpr long long kNanosecondsPerSecond = 1'000'000'000;

timespec ToTimespec(fx::PaceTime time) {
  const long long nanoseconds = time.count();
  timespec result{};
  result.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  // 1,500,000,000 ns becomes 1 s and 500,000,000 ns. WaitUntil passes only times above zero, so
  // neither part is negative.
  result.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  return result;
}

}  // namespace

fx::PaceTime X11PaceClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return fx::PaceTime(static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec);
}

void X11PaceClock::WaitUntil(fx::PaceTime due) {
  XFlush(m_display);
  const fx::PaceTime left = fx::WakeTickFor(due) - Now();
  if (left <= fx::PaceTime::zero()) return;
  pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
  const timespec timeout = ToTimespec(left);
  // A signal may end the sleep early too; the caller then waits again.
  const int ready = ppoll(&connection, 1, &timeout, nullptr);
  // A timeout counts as a look too, as it shows that nothing came; a signal gives -1 and leaves
  // the old time.
  if (ready >= 0) m_lastLook = Now();
  if (ready > 0) XEventsQueued(m_display, QueuedAfterReading);
}

bool X11PaceClock::ReadServer() {
  const fx::PaceTime now = Now();
  if (now - m_lastLook < kServerReadInterval) return XEventsQueued(m_display, QueuedAlready) > 0;
  m_lastLook = now;
  return XEventsQueued(m_display, QueuedAfterReading) > 0;
}

}  // namespace dalvane::x11
