// The screen saver program's start-up sequence, written once over the few
// operations each front end supplies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "saver/core/startup/CommandLine.h"
#include "saver/core/startup/InstanceGuard.h"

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

// The main form is made first; closing it ends the program. A hidden form
// waits for the main one: the slide show until the dialog's Test button,
// the settings dialog for good (it only holds the settings the show reads).
enum class FormRole { Main, Hidden };

// What a platform supplies to the start-up. The guard, the forms, the
// message loop and the error report are every platform's own; the rest a
// platform may have nothing to do for (no host window to remember, no
// password provider, no taskbar, no preview), and does nothing by default.
class StartUpPlatform {
 public:
  virtual ~StartUpPlatform() = default;

  virtual void InitialiseApplication() = 0;
  virtual InstanceGuard& Guard() = 0;
  virtual void CreateSlideShowForm(FormRole role) = 0;
  virtual void CreateSettingsDialog(FormRole role) = 0;
  // Shows the main form and returns when it closes, at once when there is none.
  virtual void RunMessageLoop() = 0;
  virtual void ReportError(std::string_view message) = 0;

  // Remembers the window in the foreground before any window of ours exists.
  virtual void CaptureHostWindow() {}
  virtual PasswordProviderState OpenPasswordProvider() { return PasswordProviderState::NotLoaded; }
  virtual void ChangePassword(std::string_view /*keyName*/, WindowId /*ownerWindow*/) {}
  virtual void ClosePasswordProvider() {}
  virtual void HideTaskbarButton() {}
  virtual void RunPreview(WindowId /*hostWindow*/) {}
  virtual void SetApplicationTitle(std::string_view /*title*/) {}
  virtual void CreateAboutBox() {}
};

// A platform whose screen saver daemons start the program with their own
// command line (Linux): the show may run inside a daemon's window.
class DaemonStartUpPlatform : public StartUpPlatform {
 public:
  // The show inside a screen saver daemon's window, until the daemon ends it.
  virtual void RunDaemonWindowShow(const DaemonOptions& options) = 0;
};

// Exit status when the command line names a window that is no number, or
// a daemon's options are wrong.
inline constexpr int kBadCommandLineStatus = 1;
// Exit status of a copy that ends at once, silently, because another copy
// holds the guard: what it was started for (a show, perhaps a password
// lock) did not start, and a caller must not take it for done.
inline constexpr int kAnotherCopyRunsStatus = 2;

// Runs the program for its command line, a daemon's conventions included,
// and returns its exit status.
int RunStartUp(const CommandLine& commandLine, DaemonStartUpPlatform& platform);

// The same for the arguments (the program path not included) of a platform
// without a daemon's conventions (Windows).
int RunStartUp(std::span<const std::string> arguments, StartUpPlatform& platform);

}  // namespace dalvane::core
