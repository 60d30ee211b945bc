// The server's screen saver values through Xlib.
#pragma once

#include "setup/linux/ServerSaver.h"

struct _XDisplay;

namespace dalvane::setup {

class X11ServerSaver final : public ServerSaverSettings {
 public:
  // Connects to $DISPLAY; without a display every call does nothing.
  X11ServerSaver();
  X11ServerSaver(const X11ServerSaver&) = delete;
  X11ServerSaver& operator=(const X11ServerSaver&) = delete;
  ~X11ServerSaver() override;

  std::optional<ServerSaverValues> Get() override;
  bool DaemonRunning() override;
  void Set(const ServerSaverValues& values) override;

 private:
  _XDisplay* m_display;
};

}  // namespace dalvane::setup
