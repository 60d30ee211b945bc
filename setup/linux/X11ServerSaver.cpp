// XGetScreenSaver / XSetScreenSaver on the default display.
#include "setup/linux/X11ServerSaver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

// The daemon marks one top-level window with this property; its own command
// tool finds it the same way.
bool X11ServerSaver::DaemonRunning() {
  if (m_display == nullptr) return false;
  // True asks only for an existing atom: None means the server does not know the name, so no
  // window can carry the property and the tree walk is skipped.
  const Atom version = XInternAtom(m_display, "_SCREENSAVER_VERSION", True);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (version == None || !XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
    return false;
  }
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // A length of zero fetches no content, just the type: None when the window lacks the property,
    // its actual type otherwise, even if that is not a string.
    if (XGetWindowProperty(m_display, children[i], version, 0, 0, False, XA_STRING, &type, &format, &items,
                           &remaining, &data) == Success) {
      found = type != None;
    }
    // Xlib can allocate a buffer even for a zero-length read.
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

void X11ServerSaver::Set(const ServerSaverValues& values) {
  if (m_display == nullptr) return;
  XSetScreenSaver(m_display, values.timeoutSeconds, values.intervalSeconds, values.preferBlanking,
                  values.allowExposures);
  XSync(m_display, False);
}

}  // namespace dalvane::setup
