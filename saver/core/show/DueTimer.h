// The show's one timer for a front end that runs its own loop over file
// descriptors: on at an interval, or off. Like a system's periodic timer,
// once due it is due again one interval later; switching it on (also when
// it is on) starts the interval from now.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace dalvane::core {

class DueTimer {
 public:
  using Clock = std::chrono::steady_clock;

  void Set(std::optional<int> milliseconds, Clock::time_point now) {
    if (milliseconds) m_interval = std::chrono::milliseconds(*milliseconds);
    m_due = milliseconds ? std::optional<Clock::time_point>(now + m_interval) : std::nullopt;
  }

  // True when the due time has come, which moves it one interval on.
  bool TakeDue(Clock::time_point now) {
    if (!m_due || now < *m_due) return false;
    m_due = now + m_interval;
    return true;
  }

  // How long a wait may last before the timer is due, in milliseconds
  // rounded up (so a wait never ends just short of it); -1 while it is off.
  int WaitMilliseconds(Clock::time_point now) const {
    if (!m_due) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_due - now).count();
    return static_cast<int>(std::max<long long>(0, left));
  }

 private:
  std::chrono::milliseconds m_interval{8000};
  std::optional<Clock::time_point> m_due;
};

}  // namespace dalvane::core
