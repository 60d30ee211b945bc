// The desktop's input method for the password prompt alone. The show opens
// none when it starts (see InputMethod::NotOpened), but a password may be
// typed with dead keys or a compose key: without the method they give their
// own characters ("´e" instead of "é") and the right password is refused.
#pragma once

#include <X11/Xlib.h>

namespace dalvane::x11 {

// Opens the method for `window` and hands its input context to FLTK, which
// then reads the window's keys through it, for as long as the object lives.
// Does nothing where FLTK has a context of its own already (the settings
// dialog's Test show) or the desktop has no method.
class PromptInputMethod {
 public:
  PromptInputMethod(Display* display, Window window);
  ~PromptInputMethod();
  PromptInputMethod(const PromptInputMethod&) = delete;
  PromptInputMethod& operator=(const PromptInputMethod&) = delete;

 private:
  XIM m_method = nullptr;
  XIC m_context = nullptr;
};

}  // namespace dalvane::x11
