// The engine's view of the thread's message queue: PeekMessageA without
// removing, a Translate/Dispatch loop, and the thread's pacing clock.
#pragma once

#include <functional>

#include "effects/EventQueue.h"
#include "saver/win32/Win32PaceClock.h"

namespace dalvane::win32 {

class Win32EventQueue final : public fx::EventQueue {
 public:
  explicit Win32EventQueue(std::function<bool()> inPasswordDialog)
      : m_inPasswordDialog(std::move(inPasswordDialog)) {}

  std::optional<fx::Message> Peek(std::uint32_t first, std::uint32_t last) override;
  void ProcessMessages() override;
  fx::PaceClock& Clock() override { return m_clock; }
  bool InPasswordDialog() const override { return m_inPasswordDialog(); }

 private:
  std::function<bool()> m_inPasswordDialog;
  Win32PaceClock m_clock;
};

// Handles every waiting message of the thread. A quit request met on the way
// is put back, so the loop that owns it still ends.
void ProcessPendingMessages();

}  // namespace dalvane::win32
