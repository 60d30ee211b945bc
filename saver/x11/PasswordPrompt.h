// The password prompt over the running show: the core's box in a small
// window inside the show window, which takes its keys and clicks. The check
// runs on a worker thread while the GUI loop keeps the show going.
#pragma once

#include <FL/Fl_Window.H>

#include <functional>
#include <optional>
#include <string>

#include "saver/posix/PamCheck.h"
#include "saver/posix/TextRasterizer.h"

namespace dalvane::x11 {

using PasswordCheck = std::function<posix::PamOutcome(const std::string& password)>;

// Returns the check's outcome, or nothing when the user cancelled. `check`
// runs on another thread; the password it gets is wiped afterwards. The
// box is drawn `scale` times its size.
// `answered` is called once the prompt has its answer, while the call may
// still be inside a transition that its keys were handled in.
std::optional<posix::PamOutcome> RunPasswordPrompt(Fl_Window& owner, int scale, posix::TextRasterizer& text,
                                                   const std::function<void()>& answered, const PasswordCheck& check);

}  // namespace dalvane::x11
