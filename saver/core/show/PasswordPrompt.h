// The password prompt that a front end without a system dialog shows over
// the show: a box with the question, a field that shows a star for each
// character typed, OK and Cancel, and a line that says what is happening.
// The box's layout, its keys and its clicks are decided here once; the
// front end gives it a surface the box's size and passes its input on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "effects/Geometry.h"
#include "saver/core/show/PasswordEntry.h"
#include "saver/core/show/Screen.h"

namespace dalvane::core {

inline constexpr const char* kPromptQuestion = "Enter your password to end the screen saver.";
inline constexpr const char* kPromptChecking = "Checking...";

class PasswordPrompt {
 public:
  enum class State { Waiting, Submitted, Cancelled };
  enum class Key { Enter, Escape, Erase, Other };

  // The box's size in device pixels at this scale.
  static fx::Size Size(int scale);

  explicit PasswordPrompt(int scale = 1) : m_scale(scale < 1 ? 1 : scale) {}

  // Enter submits, Escape cancels, Erase takes back the last character;
  // any other key types the text it gives (nothing for keys that give none).
  void Press(Key key, std::string_view text);
  // A click at a point of the box (its own device pixels): OK submits,
  // Cancel cancels, elsewhere nothing.
  void Click(fx::Point at);

  State Answer() const { return m_state; }
  // The password typed, leaving the field empty and wiped.
  std::string TakePassword() { return m_entry.Take(); }
  // Drops what was typed (the prompt is cancelled or goes away).
  void Clear() { m_entry.Clear(); }
  void SetStatus(std::string_view status) { m_status = status; }

  // The whole box, its top-left corner at the surface's (0, 0).
  void Draw(DrawingSurface& surface) const;

 private:
  fx::Rect Scaled(const fx::Rect& logical) const;

  int m_scale;
  PasswordEntry m_entry;
  State m_state = State::Waiting;
  std::string m_status;
};

}  // namespace dalvane::core
