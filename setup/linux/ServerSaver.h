// Switching the display server's own screen saving on for the session.
#pragma once

#include <optional>

namespace dalvane::setup {

// The server's four screen saver values, as the X protocol keeps them.
struct ServerSaverValues {
  int timeoutSeconds = 0;  // 0 means screen saving is off
  int intervalSeconds = 0;
  int preferBlanking = 0;
  int allowExposures = 0;
  bool operator==(const ServerSaverValues&) const = default;
};

class ServerSaverSettings {
 public:
  virtual ~ServerSaverSettings() = default;
  // nullopt when there is no display to ask.
  virtual std::optional<ServerSaverValues> Get() = 0;
  // True when an XScreenSaver daemon serves the display.
  virtual bool DaemonRunning() = 0;
  virtual void Set(const ServerSaverValues& values) = 0;
};

// The X server's own default; used when saving is off and has no time.
constexpr int kDefaultTimeoutSeconds = 600;

// Turns saving on with the current values; a timeout already set is kept.
// The change lives in the server only and ends with the session. A running
// XScreenSaver daemon is left alone: it switches the server's own saver off
// on purpose, and the server's blanking would otherwise cover its show.
void SwitchSavingOn(ServerSaverSettings& settings);

}  // namespace dalvane::setup
