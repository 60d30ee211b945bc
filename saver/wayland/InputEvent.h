// Input as the show's queue keeps it: the message the engine's polling sees,
// and what the show and the password prompt need besides.
#pragma once

#include <cstdint>
#include <string>

#include "effects/EventQueue.h"
#include "effects/Geometry.h"

namespace dalvane::wayland {

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Move, Wheel };
  Kind kind = Kind::Move;
  fx::Message message;
  fx::Point position;        // Move: on the desktop, in logical pixels
  std::uint32_t keysym = 0;    // KeyDown: the key, for the prompt's Enter, Escape and BackSpace
  std::string text;            // KeyDown: what it types (UTF-8)
};

}  // namespace dalvane::wayland
