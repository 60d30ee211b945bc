// Start-up: mode decision, password change, preview, guard, forms, loop.
#include "saver/core/StartUp.h"

#include <optional>

#include "saver/core/RunMode.h"

namespace dalvane::core {
namespace {

std::string ArgumentAt(std::span<const std::string> arguments, std::size_t index) {
  return index < arguments.size() ? UpperCaseAscii(arguments[index]) : std::string();
}

// The owner window for the password dialog or the preview's host, or the
// error report when the text is no number.
std::optional<std::int32_t> WindowArgument(const std::string& text, StartUpPlatform& platform) {
  std::optional<std::int32_t> window = ParseWindowId(text);
  if (!window) platform.ReportError(InvalidIntegerMessage(text));
  return window;
}

// Returns the exit status once the password step has ended the run, or
// nothing when the run goes on without a provider.
std::optional<int> ChangePasswordStep(const std::string& windowText, StartUpPlatform& platform) {
  const PasswordProviderState state = platform.OpenPasswordProvider();
  if (state == PasswordProviderState::NotLoaded) return std::nullopt;
  if (state == PasswordProviderState::Ready) {
    const std::optional<std::int32_t> owner = WindowArgument(windowText, platform);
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
    platform.CreateSlideShowForm();
    platform.CreateSettingsDialog();
  } else if (mode == RunMode::Configure) {
    platform.CreateSettingsDialog();
    platform.CreateAboutBox();
    platform.CreateSlideShowForm();
  }
}

}  // namespace

int RunStartUp(std::span<const std::string> arguments, StartUpPlatform& platform) {
  platform.CaptureHostWindow();
  const std::string first = ArgumentAt(arguments, 0);
  const std::string second = ArgumentAt(arguments, 1);
  const RunMode mode = DecideRunMode(first);

  if (mode == RunMode::ChangePassword) {
    if (const std::optional<int> status = ChangePasswordStep(second, platform)) return *status;
  }

  platform.InitialiseApplication();
  platform.HideTaskbarButton();
  if (mode == RunMode::Preview) {
    const std::optional<std::int32_t> host = WindowArgument(second, platform);
    if (!host) return kBadCommandLineStatus;
    platform.RunPreview(*host);
    return 0;
  }

  InstanceGuard& guard = platform.Guard();
  if (guard.Acquire() == GuardState::HeldElsewhere) {
    guard.Release();
    return 0;
  }
  CreateForms(mode, platform);
  platform.RunMessageLoop();
  guard.Release();
  return 0;
}

}  // namespace dalvane::core
