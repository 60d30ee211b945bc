#include "saver/x11/XErrorTrap.h"

namespace dalvane::x11 {

namespace {
// Xlib's error handler takes no user data; the GUI thread is the only one
// talking to the server, so one slot serves every trap.
int g_lastError = 0;

int RecordError(Display*, XErrorEvent* event) {
  g_lastError = event->error_code;
  return 0;
}
}  // namespace

XErrorTrap::XErrorTrap(Display* display) : m_display(display) {
  XSync(display, False);
  g_lastError = 0;
  m_previous = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
  XSync(m_display, False);
  XSetErrorHandler(m_previous);
}

bool XErrorTrap::Failed() {
  XSync(m_display, False);
  return g_lastError != 0;
}

int XErrorTrap::LastError() const { return g_lastError; }

}  // namespace dalvane::x11
