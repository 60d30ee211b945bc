/*
 * Talks to the window manager through client messages sent to the root window, and sets X's own
 * input focus directly as well. Each public function does its work while an XErrorTrap is in place
 * and discards the result of Failed(), so callers are not told of X errors.
 */
#include "saver/x11/HostFocus.h"

#include <X11/Xatom.h>

#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {

void MakeTransientAndModal(Display* display, Window dialog, Window host) {
  XErrorTrap trap(display);
  XSetTransientForHint(display, dialog, host);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
  // Appending keeps the states already set on the dialog; replacing would drop them.
  XChangeProperty(display, dialog, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<unsigned char*>(&modal), 1);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = dialog;
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] = static_cast<long>(modal);
  event.xclient.data.l[3] = 1;  // from a normal application
  // SubstructureRedirectMask routes the event to the window manager, the client that selects it on
  // the root.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  trap.Failed();
}

namespace {
void Activate(Display* display, Window window, long source) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = source;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Covers the case where no window manager acts on the message.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
}
}  // namespace

void TakeFocus(Display* display, Window window) {
  XErrorTrap trap(display);
  Activate(display, window, 1);  // a normal application
  trap.Failed();
}

void ReturnFocusTo(Display* display, Window host) {
  if (host == 0) return;
  XErrorTrap trap(display);
  Activate(display, host, 2);  // as a pager would, so the window manager honours it
  trap.Failed();
}

}  // namespace dalvane::x11
