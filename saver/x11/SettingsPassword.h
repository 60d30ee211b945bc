// The password step of ending the show: whether to ask comes from the
// settings file; the check itself needs the system's authentication.
#pragma once

#include <filesystem>
#include <optional>

#include "saver/core/ShowPlatform.h"

namespace dalvane::x11 {

class SettingsPassword final : public core::PasswordProvider {
 public:
  explicit SettingsPassword(std::optional<std::filesystem::path> settingsFile)
      : m_settingsFile(std::move(settingsFile)) {}

  core::UsePassword ReadUsePassword() override;
  // No checker is wired in yet: a required password is reported as one that
  // cannot be checked, which keeps the show running.
  core::PasswordAnswer Verify() override { return core::PasswordAnswer::Unavailable; }

 private:
  std::optional<std::filesystem::path> m_settingsFile;
};

}  // namespace dalvane::x11
