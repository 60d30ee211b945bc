// Turns X protocol errors into a flag for the lifetime of the object, for
// requests on windows that belong to other clients and may vanish any time.
#pragma once

#include <X11/Xlib.h>

namespace dalvane::x11 {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Syncs with the server and tells whether any request since the trap was set failed.
  bool Failed();
  int LastError() const;

 private:
  Display* m_display;
  int (*m_previous)(Display*, XErrorEvent*);
};

}  // namespace dalvane::x11
