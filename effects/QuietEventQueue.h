// An event queue with nothing waiting and no password dialog; counts sleeps.
#pragma once

#include "effects/EventQueue.h"

namespace dalvane::fx {

class QuietEventQueue final : public EventQueue {
 public:
  std::optional<Message> Peek(std::uint32_t, std::uint32_t) override { return std::nullopt; }
  void ProcessMessages() override {}
  void Sleep1ms() override { ++m_sleeps; }
  bool InPasswordDialog() const override { return false; }

  long Sleeps() const { return m_sleeps; }

 private:
  long m_sleeps = 0;
};

}  // namespace dalvane::fx
