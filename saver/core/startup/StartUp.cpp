// Start-up: mode decision, password change, preview, guard, forms, loop.
#include "saver/core/startup/StartUp.h"

#include <optional>

namespace dalvane::core {
namespace {

// The owner window for the password dialog or the preview's host, or the
// error report when the text is no number.
std::optional<WindowId> WindowArgument(const std::string& text, StartUpPlatform& platform) {
  std::optional<WindowId> window = ParseWindowId(text, WindowIdSyntax::SignedDecimal);
  if (!window) platform.ReportError(InvalidIntegerMessage(text));
  return window;
}

// Returns the exit status once the password step has ended the run, or
// nothing when the run goes on without a provider.
std::optional<int> ChangePasswordStep(const std::string& windowText, StartUpPlatform& platform) {
  const PasswordProviderState state = platform.OpenPasswordProvider();
  if (state == PasswordProviderState::NotLoaded) return std::nullopt;
  if (state == PasswordProviderState::Ready) {
    const std::optional<WindowId> owner = WindowArgument(windowText, platform);
    if (!owner) {
      platform.ClosePasswordProvider();
      return kBadCommandLineStatus;
    }
    platform.ChangePassword(kPasswordKeyName, *owner);
  }
  platform.ClosePasswordProvider();
  return 0;
}

void CreateForms(RunMode mode, StartUpPlatform& platform) {
  if (mode == RunMode::Saver) {
    platform.SetApplicationTitle(kSaverTitle);
    platform.CreateSlideShowForm(FormRole::Main);
    platform.CreateSettingsDialog(FormRole::Hidden);
  } else if (mode == RunMode::Configure) {
    platform.CreateSettingsDialog(FormRole::Main);
    platform.CreateAboutBox();
    platform.CreateSlideShowForm(FormRole::Hidden);
  }
}

// A daemon runs its saver as often as it likes, in its own windows: no
// host window to give back, no single-instance guard.
int RunInDaemonWindow(const CommandLine& commandLine, DaemonStartUpPlatform& platform) {
  platform.RunDaemonWindowShow(commandLine.daemon);
  return 0;
}

// The screen saver's own modes, started by the system or the user.
int RunSaverModes(const CommandLine& commandLine, StartUpPlatform& platform) {
  const RunMode mode = commandLine.mode;
  platform.CaptureHostWindow();

  if (mode == RunMode::ChangePassword) {
    if (const std::optional<int> status = ChangePasswordStep(commandLine.windowArgument, platform)) return *status;
  }

  platform.InitialiseApplication();
  platform.HideTaskbarButton();
  if (mode == RunMode::Preview) {
    const std::optional<WindowId> host = WindowArgument(commandLine.windowArgument, platform);
    if (!host) return kBadCommandLineStatus;
    platform.RunPreview(*host);
    return 0;
  }

  InstanceGuard& guard = platform.Guard();
  if (guard.Acquire() == GuardState::HeldElsewhere) {
    guard.Release();
    return kAnotherCopyRunsStatus;
  }
  CreateForms(mode, platform);
  platform.RunMessageLoop();
  guard.Release();
  return 0;
}

}  // namespace

int RunStartUp(std::span<const std::string> arguments, StartUpPlatform& platform) {
  // Without a daemon's conventions no command line asks for a daemon's window.
  return RunSaverModes(ParseCommandLine(arguments), platform);
}

int RunStartUp(const CommandLine& commandLine, DaemonStartUpPlatform& platform) {
  if (commandLine.daemonError) {
    platform.ReportError(*commandLine.daemonError);
    return kBadCommandLineStatus;
  }
  if (commandLine.mode == RunMode::DaemonWindow) return RunInDaemonWindow(commandLine, platform);
  return RunSaverModes(commandLine, platform);
}

}  // namespace dalvane::core
