// An event queue with nothing waiting and no password dialog.
#pragma once

#include "effects/EventQueue.h"

namespace dalvane::fx {

class QuietEventQueue final : public EventQueue {
 public:
  std::optional<Message> Peek(std::uint32_t, std::uint32_t) override { return std::nullopt; }
  void ProcessMessages() override {}
  void Sleep1ms() override {}
  bool InPasswordDialog() const override { return false; }
};

}  // namespace dalvane::fx
