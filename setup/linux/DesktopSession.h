// The desktop session the setup tool runs in, and where its autostart
// entries live, read from the environment (injected, for the tests).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/core/SetupPlan.h"

namespace dalvane::setup {

using Environment = std::function<std::optional<std::string>(const char* name)>;
Environment ProcessEnvironment();

DesktopFacts ReadDesktopFacts(const Environment& environment);

struct AutostartFolders {
  std::filesystem::path user;                 // empty when no home folder is known
  std::vector<std::filesystem::path> system;  // read only
};

// $XDG_CONFIG_HOME/autostart (~/.config/autostart for an unset or relative
// one) and each of $XDG_CONFIG_DIRS (/etc/xdg when unset) with /autostart.
AutostartFolders FindAutostartFolders(const Environment& environment, const std::string& home);

// Whether a program of this name is an executable file in a folder of PATH.
bool OnPath(const Environment& environment, const std::string& name);

}  // namespace dalvane::setup
