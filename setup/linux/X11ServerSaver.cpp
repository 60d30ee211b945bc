// XGetScreenSaver / XSetScreenSaver on the default display.
#include "setup/linux/X11ServerSaver.h"

#include <X11/Xlib.h>

#include "common/x11/XScreenSaverDaemon.h"

namespace dalvane::setup {

// Holds one display connection for the object's lifetime and uses it to read and write the
// server's screen saver values and to look for a running daemon. A failed open leaves a null
// pointer, which each method checks before calling Xlib.
X11ServerSaver::X11ServerSaver() : m_display(XOpenDisplay(nullptr)) {}

X11ServerSaver::~X11ServerSaver() {
  // Closing flushes the request still in the output buffer.
  if (m_display != nullptr) XCloseDisplay(m_display);
}

std::optional<ServerSaverValues> X11ServerSaver::Get() {
  if (m_display == nullptr) return std::nullopt;
  ServerSaverValues values;
  XGetScreenSaver(m_display, &values.timeoutSeconds, &values.intervalSeconds, &values.preferBlanking,
                  &values.allowExposures);
  return values;
}

bool X11ServerSaver::DaemonRunning() { return common::XScreenSaverDaemonRuns(m_display); }

void X11ServerSaver::Set(const ServerSaverValues& values) {
  if (m_display == nullptr) return;
  XSetScreenSaver(m_display, values.timeoutSeconds, values.intervalSeconds, values.preferBlanking,
                  values.allowExposures);
  XSync(m_display, False);
}

}  // namespace dalvane::setup
