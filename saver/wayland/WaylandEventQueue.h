// The engine's view of the show's input, in the Windows message numbering.
// The compositor's events are handled as they are read (libwayland has no
// queue to peek into); the input among them waits here, in order, until the
// show's loop, or the prompt between a transition's blocks, takes it.
#pragma once

#include <deque>
#include <functional>

#include "effects/EventQueue.h"
#include "saver/wayland/InputEvent.h"
#include "saver/wayland/WaylandPaceClock.h"

namespace dalvane::wayland {

class WaylandEventQueue final : public fx::EventQueue {
 public:
  // `deliver` hands waiting input on; `inPasswordDialog` tells whether the
  // prompt is up; `hurry` whether a transition that runs must finish at
  // once (the prompt has its answer, the outputs changed, the compositor
  // went): it then stands for a key still waiting, which the transition
  // hurries for, under the prompt too.
  WaylandEventQueue(WaylandPaceClock& clock, std::function<void()> deliver, std::function<bool()> inPasswordDialog,
                    std::function<bool()> hurry)
      : m_clock(clock),
        m_deliver(std::move(deliver)),
        m_inPasswordDialog(std::move(inPasswordDialog)),
        m_hurry(std::move(hurry)) {}

  void Push(InputEvent event) { m_waiting.push_back(std::move(event)); }
  bool Empty() const { return m_waiting.empty(); }
  InputEvent Take();

  std::optional<fx::Message> Peek(std::uint32_t first, std::uint32_t last) override;
  void ProcessMessages() override;
  fx::PaceClock& Clock() override { return m_clock; }
  bool InPasswordDialog() const override { return !m_hurry() && m_inPasswordDialog(); }

 private:
  WaylandPaceClock& m_clock;
  std::function<void()> m_deliver;
  std::function<bool()> m_inPasswordDialog;
  std::function<bool()> m_hurry;
  std::deque<InputEvent> m_waiting;
};

}  // namespace dalvane::wayland
