// The show's password provider on Linux: whether to ask comes from the
// settings file, the check itself from PAM through a prompt over the show.
#pragma once

#include <FL/Fl_Window.H>

#include <filesystem>
#include <optional>

#include "saver/core/show/PasswordProvider.h"
#include "saver/x11/ShowWindowX11.h"
#include "saver/posix/SettingsPassword.h"

namespace dalvane::x11 {

class PamPassword final : public core::PasswordProvider {
 public:
  // The prompt comes up over the show window, at its screen's scale.
  explicit PamPassword(std::optional<std::filesystem::path> settingsFile, ShowWindowX11& showWindow)
      : m_settings(std::move(settingsFile)), m_showWindow(showWindow) {}

  core::UsePassword ReadUsePassword() override { return m_settings.ReadUsePassword(); }
  core::PasswordAnswer Verify() override;

 private:
  posix::SettingsPassword m_settings;
  ShowWindowX11& m_showWindow;
};

}  // namespace dalvane::x11
