// The engine's view of the X event queue, in the Windows message numbering.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "effects/EventQueue.h"
#include "saver/x11/X11PaceClock.h"

#include <X11/Xlib.h>

#include <functional>
#include <optional>

namespace dalvane::x11 {

// The message an X event stands for, if it stands for one.
std::optional<fx::Message> TranslateEvent(const XEvent& event);

// The virtual-key number of an X key symbol (letters upper case, Return 13,
// Escape 27, ...); 0 for keys without one.
unsigned VirtualKeyFor(KeySym symbol);

class X11EventQueue final : public fx::EventQueue {
 public:
  X11EventQueue(Display* display, std::function<bool()> inPasswordDialog)
      : m_display(display), m_inPasswordDialog(std::move(inPasswordDialog)), m_clock(display) {}

  // Scans the queue without taking anything out of it; what the server has
  // sent is read into it as often as the clock finds worth it.
  std::optional<fx::Message> Peek(std::uint32_t first, std::uint32_t last) override;
  void ProcessMessages() override;
  fx::PaceClock& Clock() override { return m_clock; }
  bool InPasswordDialog() const override { return !m_promptAnswered && m_inPasswordDialog(); }

  // The password prompt has its answer, though the call that asked for it
  // has not returned yet: a transition that runs meanwhile (started under
  // the prompt, its steps handling the prompt's keys) is no longer under
  // the prompt, and finishes at once, as for waiting input, so the answer
  // is acted on without waiting for its pictures.
  void SetPromptAnswered(bool answered) { m_promptAnswered = answered; }
  bool PromptAnswered() const { return m_promptAnswered; }

 private:
  Display* m_display;
  std::function<bool()> m_inPasswordDialog;
  X11PaceClock m_clock;
  bool m_promptAnswered = false;
};

}  // namespace dalvane::x11
