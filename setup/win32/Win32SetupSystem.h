// The setup tool's operations on Windows: SYSTEM.INI, the screen saver
// switch, Display Properties and the browser.
#pragma once

#include "setup/core/SetupPlan.h"

namespace dalvane::setup {

class Win32SetupSystem final : public SetupSystem {
 public:
  std::optional<std::string> FindInstalledSaver() override;
  void RegisterSaver(const std::string& saver) override;
  void SwitchScreenSavingOn() override;
  void OpenSaverSettings() override;
  void OpenAddress(const std::string& address) override;
};

}  // namespace dalvane::setup
