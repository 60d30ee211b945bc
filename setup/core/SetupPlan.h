// What the setup tool does for each action, written once for every platform.
// A platform supplies the operations; tests supply a recorder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "setup/core/Switch.h"

namespace dalvane::setup {

// What makes the saver the desktop's saver where the tool runs.
enum class SaverHost {
  SystemSaver,   // the system's saver entry: Windows, or no desktop session to ask (a console)
  XScreenSaver,  // an X session with XScreenSaver: its entry, and its daemon started at login
  IdleStart,     // a Wayland session, or X without XScreenSaver: the saver's own idle start
};

// What the session the tool runs in is.
struct DesktopFacts {
  bool waylandSession = false;         // WAYLAND_DISPLAY, or XDG_SESSION_TYPE=wayland
  bool xDisplay = false;               // DISPLAY
  bool xscreensaverInstalled = false;  // the xscreensaver daemon on PATH
};

SaverHost DecideSaverHost(const DesktopFacts& facts);

class SetupSystem {
 public:
  virtual ~SetupSystem() = default;
  // The installed saver as the system's saver entry must name it; nullopt
  // when it cannot be found (or cannot be named safely).
  virtual std::optional<std::string> FindInstalledSaver() = 0;
  // Makes the saver the active one in the system's saver entry.
  virtual void RegisterSaver(const std::string& saver) = 0;
  // Switches screen saving on for the running session only.
  virtual void SwitchScreenSavingOn() = 0;
  // Starts the screen saver settings program without waiting for it.
  virtual void OpenSaverSettings() = 0;
  // Opens an address in the user's browser without waiting for it.
  virtual void OpenAddress(const std::string& address) = 0;

  // Linux: the desktop the tool runs in, and its two ways to the saver.
  virtual SaverHost Host() { return SaverHost::SystemSaver; }
  // Starts the XScreenSaver daemon at each login, where nothing starts it yet.
  virtual void AddDaemonAutostart() {}
  // Turns the saver's idle start on for the user's next logins and starts it now.
  virtual void EnableIdleStart(const std::string& saver) { (void)saver; }
};

// Runs one action. Failures of the operations are not reported: the tool
// shows nothing and always ends with status 0.
void RunSetup(SetupAction action, SetupSystem& system, std::string_view webAddress);

// The Windows saver file in the Windows directory: a backslash is added only
// when the directory is not empty and does not already end in one.
std::string InstallPathIn(std::string_view windowsDirectory);

}  // namespace dalvane::setup
