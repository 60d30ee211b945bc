#include "saver/x11/PromptInputMethod.h"

// FLTK's input context, through which it reads keys when it is set; the
// library exports it without declaring it in a header.
extern XIC fl_xim_ic;

namespace dalvane::x11 {

PromptInputMethod::PromptInputMethod(Display* display, Window window) {
  if (fl_xim_ic != nullptr) return;
  // The desktop's own choice again (XMODIFIERS), in place of the show's "none".
  XSetLocaleModifiers("");
  m_method = XOpenIM(display, nullptr, nullptr, nullptr);
  if (m_method == nullptr) return;
  m_context = XCreateIC(m_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                        XNFocusWindow, window, nullptr);
  if (m_context == nullptr) return;
  XSetICFocus(m_context);
  fl_xim_ic = m_context;
}

PromptInputMethod::~PromptInputMethod() {
  if (m_context != nullptr) {
    if (fl_xim_ic == m_context) fl_xim_ic = nullptr;
    XDestroyIC(m_context);
  }
  if (m_method != nullptr) XCloseIM(m_method);
}

}  // namespace dalvane::x11
