// Where the settings file lives on Linux.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "saver/core/settings/TextStore.h"
#include "saver/posix/Environment.h"

namespace dalvane::posix {

// This user's home folder as the password database names it, whatever the
// environment says.
std::optional<std::string> PasswordDatabaseHome();

// $XDG_CONFIG_HOME/dalvane/Dalvane.INI, with ~/.config in place of an unset
// or relative XDG_CONFIG_HOME. Nothing when no home folder is known either.
std::optional<std::filesystem::path> SettingsFilePath(const EnvironmentLookup& environment,
                                                      const std::optional<std::string>& passwordHome);

// The same for this process, taking the home folder from the password
// database when HOME is unset.
std::optional<std::filesystem::path> SettingsFilePath();

// The settings file at that path. Without one there is no settings file:
// loading gives the defaults and saving reports the refused write.
std::unique_ptr<core::TextStore> SettingsFileAt(const std::optional<std::filesystem::path>& path);

// $XDG_STATE_HOME/dalvane, with ~/.local/state in place of an unset or
// relative XDG_STATE_HOME: where the photo library keeps its rounds.
std::optional<std::filesystem::path> StateFolderPath(const EnvironmentLookup& environment,
                                                     const std::optional<std::string>& passwordHome);
std::optional<std::filesystem::path> StateFolderPath();

}  // namespace dalvane::posix
