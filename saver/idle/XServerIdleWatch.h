// The X server's own screen saver timer (MIT-SCREEN-SAVER), where no
// XScreenSaver daemon runs: the server is told the idle time as its saver
// timeout and says when its saver comes on. Whatever keeps the server's
// saver away keeps the show away too: xdg-screensaver suspend (which turns
// the timeout off), a player's XScreenSaverSuspend or XResetScreenSaver.
#pragma once

#include <memory>
#include <optional>

#include "saver/core/idle/IdleSource.h"
#include "saver/idle/IdleWatch.h"

typedef struct _XDisplay Display;

namespace dalvane::idle {

class XServerIdleWatch final : public IdleWatch {
 public:
  // Nothing when DISPLAY names no server that answers.
  static std::unique_ptr<XServerIdleWatch> Connect();
  ~XServerIdleWatch() override;
  XServerIdleWatch(const XServerIdleWatch&) = delete;
  XServerIdleWatch& operator=(const XServerIdleWatch&) = delete;

  core::XServerFacts Facts() const;

  void Watch(std::chrono::milliseconds idleTime) override;
  void ShowStarted() override;
  int Descriptor() const override;
  short Events() const override;
  bool Flush() override;
  bool Dispatch(short readyEvents) override;

 private:
  struct SaverValues {
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
  };
  explicit XServerIdleWatch(Display* display);
  void DropQueuedNotices();

  Display* m_display;
  int m_eventBase = 0;
  bool m_extension = false;
  std::optional<SaverValues> m_before;  // the server's values before ours, given back at the end
  int m_ourTimeout = 0;
};

}  // namespace dalvane::idle
