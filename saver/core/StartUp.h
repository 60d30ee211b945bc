// The screen saver program's start-up sequence, written once over the few
// operations each front end supplies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "saver/core/InstanceGuard.h"

namespace dalvane::core {

enum class PasswordProviderState {
  NotLoaded,    // no provider on this system
  NoFunction,   // the provider lacks the password-change operation
  Ready,
};

// Application title in the saver mode.
inline constexpr std::string_view kSaverTitle = "Quintaro";
// Key name handed to the password-change operation.
inline constexpr std::string_view kPasswordKeyName = "SCRSAVE";

class StartUpPlatform {
 public:
  virtual ~StartUpPlatform() = default;

  // Remembers the window in the foreground before any window of ours exists.
  virtual void CaptureHostWindow() = 0;

  virtual PasswordProviderState OpenPasswordProvider() = 0;
  virtual void ChangePassword(std::string_view keyName, std::int32_t ownerWindow) = 0;
  virtual void ClosePasswordProvider() = 0;

  virtual void InitialiseApplication() = 0;
  virtual void HideTaskbarButton() = 0;
  virtual void RunPreview(std::int32_t hostWindow) = 0;

  virtual InstanceGuard& Guard() = 0;

  virtual void SetApplicationTitle(std::string_view title) = 0;
  // The first form created becomes the main form.
  virtual void CreateSlideShowForm() = 0;
  virtual void CreateSettingsDialog() = 0;
  virtual void CreateAboutBox() = 0;
  // Returns when the main form closes, at once when there is none.
  virtual void RunMessageLoop() = 0;

  virtual void ReportError(std::string_view message) = 0;
};

// Exit status when a window id on the command line is not a number.
inline constexpr int kBadCommandLineStatus = 1;

// Runs the program for the given arguments (the program path not included)
// and returns its exit status.
int RunStartUp(std::span<const std::string> arguments, StartUpPlatform& platform);

}  // namespace dalvane::core
