#include "saver/wayland/WaylandPaceClock.h"

#include <poll.h>
#include <time.h>
#include <wayland-client.h>

#include <cerrno>

namespace dalvane::wayland {

fx::PaceTime WaylandPaceClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return fx::PaceTime(static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
}

void WaylandPaceClock::WaitUntil(fx::PaceTime due) {
  // Nothing to wait for: the queue tells the transition to finish at once.
  if (m_lost) return;
  m_beforeSleep();
  const fx::PaceTime left = fx::WakeTickFor(due) - Now();
  if (left <= fx::PaceTime::zero()) return;
  Read(static_cast<int>((left.count() + 999'999) / 1'000'000));
}

bool WaylandPaceClock::Read(int milliseconds) {
  m_lost = m_lost || !ReadOnce(milliseconds);
  return !m_lost;
}

bool WaylandPaceClock::ReadOnce(int milliseconds) {
  if (wl_display_get_error(m_display) != 0) return false;
  // The libwayland way for a loop of one's own: claim the read, flush, wait, read.
  while (wl_display_prepare_read(m_display) != 0) {
    if (wl_display_dispatch_pending(m_display) < 0) return false;
  }
  // A full socket (EAGAIN) empties as the compositor reads; a closed one is the end.
  if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(m_display);
    return false;
  }
  pollfd connection{wl_display_get_fd(m_display), POLLIN, 0};
  const int ready = poll(&connection, 1, milliseconds);
  m_lastLook = Now();
  if (ready < 0 && errno != EINTR) {
    wl_display_cancel_read(m_display);
    return false;
  }
  if (ready > 0) {
    // A hung-up connection reads as its end (libwayland fails the read).
    if (wl_display_read_events(m_display) < 0) return false;
  } else {
    wl_display_cancel_read(m_display);
  }
  return wl_display_dispatch_pending(m_display) >= 0;
}

void WaylandPaceClock::ReadSometimes() {
  if (Now() - m_lastLook < kReadInterval) return;
  Read(0);
}

}  // namespace dalvane::wayland
