// The resident idle start's one rule: a show when the session has been idle
// for the idle time and none runs; after it ends, the next only when the
// session has been idle for the idle time again.
#pragma once

#include <chrono>
#include <optional>

namespace dalvane::core {

class IdleStartPlatform {
 public:
  virtual ~IdleStartPlatform() = default;
  // From now on, tell Idled() once the session has been idle for `idleTime`,
  // counted from now or from the last input, whichever is later. Replaces
  // the watch before it.
  virtual void WatchIdle(std::chrono::milliseconds idleTime) = 0;
  // Starts the show without waiting for it; false when it could not start.
  virtual bool StartShow() = 0;
};

// The idle time: --idle-after when given, else the settings' minutes.
std::chrono::milliseconds IdleTimeOf(std::optional<int> afterSeconds, int settingsMinutes);

class IdleStart {
 public:
  IdleStart(IdleStartPlatform& platform, std::optional<int> afterSeconds, int settingsMinutes);

  void Begin();
  // The watch fired.
  void Idled();
  // The show started by Idled() has ended, however it ended.
  void ShowEnded();
  // The settings file now holds these minutes.
  void SettingsChanged(int settingsMinutes);

  bool ShowRunning() const { return m_showRunning; }
  std::chrono::milliseconds IdleTime() const { return IdleTimeOf(m_afterSeconds, m_settingsMinutes); }

 private:
  IdleStartPlatform& m_platform;
  std::optional<int> m_afterSeconds;
  int m_settingsMinutes;
  bool m_showRunning = false;
};

}  // namespace dalvane::core
