// The setup operations on Linux: ~/.xscreensaver, the X server, the
// XScreenSaver settings program and daemon, and the saver's idle start.
#pragma once

#include "setup/core/SetupPlan.h"

namespace dalvane::setup {

class LinuxSetupSystem final : public SetupSystem {
 public:
  std::optional<std::string> FindInstalledSaver() override;
  void RegisterSaver(const std::string& saver) override;
  void SwitchScreenSavingOn() override;
  void OpenSaverSettings() override;
  void OpenAddress(const std::string& address) override;
  SaverHost Host() override;
  void AddDaemonAutostart() override;
  void EnableIdleStart(const std::string& saver) override;
};

// The user's home folder: HOME, else the password database's; empty when neither names one.
std::string HomeFolder();

// The user's ~/.xscreensaver; empty when there is no home folder.
std::string XScreenSaverPrefsPath();

}  // namespace dalvane::setup
