// The setup operations on Linux: ~/.xscreensaver, the X server, and the
// XScreenSaver settings program.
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
};

// The user's ~/.xscreensaver; empty when there is no home folder.
std::string XScreenSaverPrefsPath();

}  // namespace dalvane::setup
