// An event queue with nothing waiting and no password dialog, whose clock
// jumps to every due time instead of waiting, so a paced transition costs
// no time at all.
#pragma once

#include "effects/EventQueue.h"

namespace dalvane::fx {

class JumpingClock final : public PaceClock {
 public:
  PaceTime Now() const override { return m_now; }
  void WaitUntil(PaceTime due) override { m_now = due; }

 private:
  PaceTime m_now{};
};

class QuietEventQueue final : public EventQueue {
 public:
  std::optional<Message> Peek(std::uint32_t, std::uint32_t) override { return std::nullopt; }
  void ProcessMessages() override {}
  PaceClock& Clock() override { return m_clock; }
  bool InPasswordDialog() const override { return false; }

 private:
  JumpingClock m_clock;
};

}  // namespace dalvane::fx
