// The Linux program on a Wayland desktop: the full-screen show on layer
// shell (or as the session's lock), and the background show for lockers.
// The settings dialog, the preview and the daemon's window stay X11's.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "saver/core/startup/DaemonOptions.h"
#include "saver/core/session/ShowSession.h"
#include "saver/core/startup/StartUp.h"
#include "saver/core/settings/TextStore.h"
#include "saver/posix/InstanceLock.h"
#include "saver/posix/LinuxProgramParts.h"
#include "saver/wayland/WaylandConnection.h"

namespace dalvane::wayland {

class WaylandProgram final : public core::DaemonStartUpPlatform, private posix::LinuxProgramParts {
 public:
  // `options`: the command line's --delay, --speed ... for the show.
  explicit WaylandProgram(core::DaemonOptions options);
  ~WaylandProgram() override;

  // No host window, password provider, taskbar or preview here: the preview
  // lives in X11's settings program, and nothing reaches it on Wayland.
  void InitialiseApplication() override;
  void RunDaemonWindowShow(const core::DaemonOptions& options) override;
  core::InstanceGuard& Guard() override { return *m_guard; }
  void CreateSlideShowForm(core::FormRole role) override { m_showIsMain = role == core::FormRole::Main; }
  void CreateSettingsDialog(core::FormRole role) override;
  void RunMessageLoop() override;
  void ReportError(std::string_view message) override;

  int ExitStatus() const { return m_exitStatus; }

 private:
  void LoadSettings(const core::DaemonOptions& options);
  bool Connected();
  void RunOverlay();
  void RunLocked();
  void Fail(std::string_view message);
  // Runs a show; what it throws becomes a failure with its message.
  void Guarded(const std::function<void()>& show);

  core::DaemonOptions m_options;
  std::unique_ptr<WaylandConnection> m_connection;
  bool m_showIsMain = false;
  int m_exitStatus = 0;
};

}  // namespace dalvane::wayland
