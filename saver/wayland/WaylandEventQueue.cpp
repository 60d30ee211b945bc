/*
 * Hands out input in order of arrival, and looks at the connection when a transition peeks and
 * nothing waits.
 */
#include "saver/wayland/WaylandEventQueue.h"

namespace dalvane::wayland {

InputEvent WaylandEventQueue::Take() {
  // The queue must not be empty here; callers ask Empty() first.
  InputEvent event = std::move(m_waiting.front());
  m_waiting.pop_front();
  return event;
}

std::optional<fx::Message> WaylandEventQueue::Peek(std::uint32_t first, std::uint32_t last) {
  if (m_waiting.empty()) m_clock.ReadSometimes();
  if (m_hurry() && first <= fx::msg::kKeyDown && fx::msg::kKeyDown <= last) return fx::Message{fx::msg::kKeyDown, 0};
  // The event found stays in the queue until Take.
  for (const InputEvent& event : m_waiting) {
    if (event.message.number >= first && event.message.number <= last) return event.message;
  }
  return std::nullopt;
}

void WaylandEventQueue::ProcessMessages() {
  m_clock.Read(0);
  m_deliver();
}

}  // namespace dalvane::wayland
