// Whether to ask for the password before the show ends: the per-user
// setting in the settings file.
#pragma once

#include <filesystem>
#include <optional>

#include "saver/core/settings/PasswordSetting.h"

namespace dalvane::posix {

class SettingsPassword final {
 public:
  explicit SettingsPassword(std::optional<std::filesystem::path> settingsFile)
      : m_settingsFile(std::move(settingsFile)) {}

  core::UsePassword ReadUsePassword() const;

 private:
  std::optional<std::filesystem::path> m_settingsFile;
};

}  // namespace dalvane::posix
