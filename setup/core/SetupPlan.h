// What the setup tool does for each action, written once for every platform.
// A platform supplies the operations; tests supply a recorder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "setup/core/Switch.h"

namespace dalvane::setup {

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
};

// Runs one action. Failures of the operations are not reported: the tool
// shows nothing and always ends with status 0.
void RunSetup(SetupAction action, SetupSystem& system, std::string_view webAddress);

// The Windows saver file in the Windows directory: a backslash is added only
// when the directory is not empty and does not already end in one.
std::string InstallPathIn(std::string_view windowsDirectory);

}  // namespace dalvane::setup
