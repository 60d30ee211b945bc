#include "saver/core/idle/IdleStart.h"

#include <algorithm>

#include "saver/core/settings/IdleSettings.h"

namespace dalvane::core {

std::chrono::milliseconds IdleTimeOf(std::optional<int> afterSeconds, int settingsMinutes) {
  if (afterSeconds) return std::chrono::seconds(*afterSeconds);
  return std::chrono::minutes(std::clamp(settingsMinutes, kIdleMinutesMin, kIdleMinutesMax));
}

IdleStart::IdleStart(IdleStartPlatform& platform, std::optional<int> afterSeconds, int settingsMinutes)
    : m_platform(platform), m_afterSeconds(afterSeconds), m_settingsMinutes(settingsMinutes) {}

void IdleStart::Begin() { m_platform.WatchIdle(IdleTime()); }

void IdleStart::Idled() {
  // One show at a time: the watch may fire again while the show runs (input
  // that never reached the show), and the show's own lock would only refuse it.
  if (m_showRunning) return;
  m_showRunning = m_platform.StartShow();
  // A show that could not start is tried again after the next idle time,
  // never at once: that would start it in a loop.
  if (!m_showRunning) m_platform.WatchIdle(IdleTime());
}

void IdleStart::ShowEnded() {
  if (!m_showRunning) return;
  m_showRunning = false;
  // Counted from now: a show ended by a signal, with no input since, must not
  // find the session idle long enough and start again at once.
  m_platform.WatchIdle(IdleTime());
}

void IdleStart::SettingsChanged(int settingsMinutes) {
  const std::chrono::milliseconds before = IdleTime();
  m_settingsMinutes = settingsMinutes;
  // While a show runs, the new time waits for its end.
  if (IdleTime() != before && !m_showRunning) m_platform.WatchIdle(IdleTime());
}

}  // namespace dalvane::core
