// The password prompt over the running show: the core's box in a small
// window inside the show window, which takes its keys and clicks. The check
// runs on a worker thread while the GUI loop keeps the show going.
#pragma once

#include <FL/Fl_Window.H>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "saver/core/show/PasswordPrompt.h"
#include "saver/posix/PamCheck.h"
#include "saver/posix/TextRasterizer.h"

namespace dalvane::x11 {

using PasswordCheck = std::function<posix::PamOutcome(const std::string& password)>;

// What an FLTK key is to the prompt.
core::PasswordPrompt::Key PromptKeyOf(int key);

// Where the show window's keys go while the question is open: to the box
// while one is up, else kept for the next.
struct PromptKeys {
  std::function<void(int key, std::string_view text)> toPrompt;
  std::vector<core::PasswordPrompt::KeptKey> strayed;

  void Key(int key, std::string_view text) {
    if (toPrompt) {
      toPrompt(key, text);
    } else {
      strayed.push_back({PromptKeyOf(key), std::string(text)});
    }
  }
};

// Returns the check's outcome, or nothing when the user cancelled. `check`
// runs on another thread; the password it gets is wiped afterwards. The
// box is drawn `scale` times its size.
// `answered` is called once the prompt has its answer, while the call may
// still be inside a transition that its keys were handled in. `kept`: the
// keys the last prompt kept, pressed first; afterwards, the keys pressed
// after this one's answer (while its password was checked, or before the
// box went).
std::optional<posix::PamOutcome> RunPasswordPrompt(Fl_Window& owner, int scale, posix::TextRasterizer& text,
                                                   const std::function<void()>& answered, const PasswordCheck& check,
                                                   std::vector<core::PasswordPrompt::KeptKey>& kept, PromptKeys& keys);

}  // namespace dalvane::x11
