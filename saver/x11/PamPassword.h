// The show's password provider on Linux: whether to ask comes from the
// settings file, the check itself from PAM through a prompt over the show.
#pragma once

#include <FL/Fl_Window.H>

#include <filesystem>
#include <optional>

#include "saver/core/show/PasswordProvider.h"
#include "saver/core/show/Screen.h"
#include "saver/posix/SettingsPassword.h"

namespace dalvane::x11 {

class PamPassword final : public core::PasswordProvider {
 public:
  // The prompt comes up over the show window, at its screen's scale.
  PamPassword(std::optional<std::filesystem::path> settingsFile, Fl_Window& showWindow, const core::Screen& screen)
      : m_settings(std::move(settingsFile)), m_showWindow(showWindow), m_screen(screen) {}

  core::UsePassword ReadUsePassword() override { return m_settings.ReadUsePassword(); }
  core::PasswordAnswer Verify() override;

 private:
  posix::SettingsPassword m_settings;
  Fl_Window& m_showWindow;
  const core::Screen& m_screen;
};

}  // namespace dalvane::x11
