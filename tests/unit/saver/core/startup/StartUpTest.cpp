#include "saver/core/startup/StartUp.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace dalvane::core {
namespace {

// Records every platform operation as a short line, in order.
class RecordingPlatform final : public DaemonStartUpPlatform, public InstanceGuard {
 public:
  // Both states start out favourable, so the daemon tests, which leave them alone, show calls that
  // are skipped by choice and not because something was refused.
  PasswordProviderState provider = PasswordProviderState::Ready;
  GuardState guard = GuardState::Acquired;
  std::vector<std::string> calls;

  void CaptureHostWindow() override { calls.push_back("host"); }
  // The line is recorded before the state is returned, so a failed opening shows up too. The state
  // decides what follows: NotLoaded goes on to "init" with no "close provider", the other two end
  // with the close.
  PasswordProviderState OpenPasswordProvider() override {
    calls.push_back("open provider");
    return provider;
  }
  void ChangePassword(std::string_view key, WindowId owner) override {
    calls.push_back("change password " + std::string(key) + " " + std::to_string(owner));
  }
  void ClosePasswordProvider() override { calls.push_back("close provider"); }
  void InitialiseApplication() override { calls.push_back("init"); }
  void HideTaskbarButton() override { calls.push_back("no taskbar"); }
  void RunPreview(WindowId host) override { calls.push_back("preview " + std::to_string(host)); }
  // A missing window id is written as "root"; an id is written in decimal, whatever base it was
  // typed in.
  void RunDaemonWindowShow(const DaemonOptions& options) override {
    calls.push_back("daemon window " + (options.window ? std::to_string(*options.window) : std::string("root")));
  }
  // Returning itself puts the guard's calls in the same list as the platform's, so their order
  // relative to the forms and the loop is checked as well.
  InstanceGuard& Guard() override { return *this; }
  GuardState Acquire() override {
    calls.push_back("guard");
    return guard;
  }
  void Release() override { calls.push_back("release"); }
  void SetApplicationTitle(std::string_view title) override { calls.push_back("title " + std::string(title)); }
  void CreateSlideShowForm(FormRole role) override { calls.push_back("show form" + RoleText(role)); }
  void CreateSettingsDialog(FormRole role) override { calls.push_back("settings form" + RoleText(role)); }
  void CreateAboutBox() override { calls.push_back("about form"); }
  void RunMessageLoop() override { calls.push_back("loop"); }
  void ReportError(std::string_view message) override { calls.push_back("error " + std::string(message)); }

 private:
  // Any role other than Main reads as "(hidden)"; the leading space belongs to the text, since
  // callers append it directly.
  static std::string RoleText(FormRole role) { return role == FormRole::Main ? " (main)" : " (hidden)"; }
};

struct StartUpCase {
  const char* name;
  std::vector<std::string> arguments;
  PasswordProviderState provider;
  GuardState guard;
  int status;
  std::vector<std::string> calls;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of StartUpCase.
// Failures then name the case instead of dumping the struct.
void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.name; }


class StartUpSequence : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpSequence, CallsThePlatformInOrder) {
  RecordingPlatform platform;
  // Both states must be set before RunStartUp, which reads them through the platform's calls while
  // it runs.
  platform.provider = GetParam().provider;
  platform.guard = GetParam().guard;
  EXPECT_EQ(RunStartUp(GetParam().arguments, platform), GetParam().status);
  EXPECT_EQ(platform.calls, GetParam().calls);
}

using Calls = std::vector<std::string>;
using Args = std::vector<std::string>;
constexpr auto kReady = PasswordProviderState::Ready;
constexpr auto kAcquired = GuardState::Acquired;

// The show form is created first and as the main one, the settings form hidden behind it. The
// release comes only after the message loop has returned.
const Calls kSaverRun{"host",        "init", "no taskbar", "guard", "title Quintaro", "show form (main)",
                      "settings form (hidden)", "loop", "release"};
// The roles are swapped here: the settings form is main and the show form hidden. An about form is
// added, and no title is set.
const Calls kConfigureRun{"host", "init", "no taskbar", "guard", "settings form (main)", "about form",
                          "show form (hidden)", "loop", "release"};
// With no form to create, the guard is still taken and the loop still entered.
const Calls kNoFormRun{"host", "init", "no taskbar", "guard", "loop", "release"};

// A guard held elsewhere ends the run before any form, yet is still released; an unavailable one
// does not stop the run. Preview never asks for the guard, so HeldElsewhere leaves its status at
// 0. Bad handles are quoted in upper case: "abc" is reported as 'ABC'. The handle "-2" keeps its
// 32 bits and becomes 4294967296 - 2 = 4294967294. With NoFunction even "junk" raises no error,
// while a bad handle with a ready provider still closes that provider.
INSTANTIATE_TEST_SUITE_P(
    Table, StartUpSequence,
    ::testing::Values(
        StartUpCase{"Saver", Args{"/s"}, kReady, kAcquired, 0, kSaverRun},
        StartUpCase{"SaverWordScreen", Args{"screen"}, kReady, kAcquired, 0, kSaverRun},
        StartUpCase{"EmptyIsConfigure", Args{}, kReady, kAcquired, 0, kConfigureRun},
        StartUpCase{"ConfigureWithHandle", Args{"/c:4711"}, kReady, kAcquired, 0, kConfigureRun},
        StartUpCase{"UnknownMakesNoForm", Args{"/x"}, kReady, kAcquired, 0, kNoFormRun},
        StartUpCase{"SaverWhileAnotherRuns", Args{"/s"}, kReady, GuardState::HeldElsewhere,
                    kAnotherCopyRunsStatus, Calls{"host", "init", "no taskbar", "guard", "release"}},
        StartUpCase{"ConfigureWhileAnotherRuns", Args{"/c"}, kReady, GuardState::HeldElsewhere,
                    kAnotherCopyRunsStatus, Calls{"host", "init", "no taskbar", "guard", "release"}},
        StartUpCase{"ConfigureWithoutGuard", Args{"/c"}, kReady, GuardState::Unavailable, 0, kConfigureRun},
        StartUpCase{"Preview", Args{"/p", "1234"}, kReady, GuardState::HeldElsewhere, 0,
                    Calls{"host", "init", "no taskbar", "preview 1234"}},
        StartUpCase{"PreviewBadHandle", Args{"/p", "abc"}, kReady, kAcquired, kBadCommandLineStatus,
                    Calls{"host", "init", "no taskbar", "error 'ABC' is not a valid integer value"}},
        StartUpCase{"PreviewWithoutHandle", Args{"/p"}, kReady, kAcquired, kBadCommandLineStatus,
                    Calls{"host", "init", "no taskbar", "error '' is not a valid integer value"}},
        StartUpCase{"PasswordChange", Args{"/a", "12345"}, kReady, kAcquired, 0,
                    Calls{"host", "open provider", "change password SCRSAVE 12345", "close provider"}},
        StartUpCase{"PasswordProviderWithoutFunction", Args{"/a", "junk"}, PasswordProviderState::NoFunction,
                    kAcquired, 0, Calls{"host", "open provider", "close provider"}},
        StartUpCase{"PasswordProviderMissing", Args{"/a", "12345"}, PasswordProviderState::NotLoaded, kAcquired,
                    0, Calls{"host", "open provider", "init", "no taskbar", "guard", "loop", "release"}},
        StartUpCase{"PasswordBadHandle", Args{"/a", "0x5"}, kReady, kAcquired, kBadCommandLineStatus,
                    Calls{"host", "open provider", "error '0X5' is not a valid integer value",
                          "close provider"}},
        StartUpCase{"PreviewNegativeHandleKeepsItsBits", Args{"/p", "-2"}, kReady, kAcquired, 0,
                    Calls{"host", "init", "no taskbar", "preview 4294967294"}}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

// A daemon's command line runs the show in its window: no host window is
// taken and no guard, since the daemon may run a preview beside the show.
TEST(StartUpInDaemonWindow, RunsTheShowWithoutHostWindowOrGuard) {
  struct Case {
    std::vector<std::string> arguments;
    // The window id handed over by the daemon outside the command line; nullopt means there was
    // none.
    std::optional<std::string> daemonWindow;
    int status;
    Calls calls;
  };
  // Hex ids come out in decimal: 0x1a00007 is 27262983. "-root" takes the daemon's window when
  // there is one, 0x400001 or 4194305, and the root otherwise. "12abc" is refused as a whole
  // instead of being read as 12. The refused lines record nothing but the error, not even "host".
  const Case cases[] = {
      {{"--window-id", "0x1a00007"}, std::nullopt, 0, {"daemon window 27262983"}},
      {{"-root"}, std::string("0x400001"), 0, {"daemon window 4194305"}},
      {{"--root"}, std::nullopt, 0, {"daemon window root"}},
      {{"--window-id", "12abc"}, std::nullopt, kBadCommandLineStatus,
       {"error --window-id needs a window id (decimal or 0x hex)"}},
      {{"--root", "/s"}, std::nullopt, kBadCommandLineStatus, {"error unknown option '/s'"}},
      // The saver's own switches are never a daemon's, even where a daemon may start us.
      {{"/s"}, std::string("0x400001"), 0, kSaverRun},
  };
  for (const Case& c : cases) {
    RecordingPlatform platform;
    // The failure text uses the first argument as the case's name, so every row needs at least one
    // argument.
    EXPECT_EQ(RunStartUp(ParseCommandLine(c.arguments, DaemonConventions{c.daemonWindow}), platform), c.status)
        << c.arguments[0];
    EXPECT_EQ(platform.calls, c.calls) << c.arguments[0];
  }
}

// Without a daemon's conventions (Windows) its options name no mode.
TEST(StartUpInDaemonWindow, DaemonOptionsNameNoModeWithoutTheConventions) {
  RecordingPlatform platform;
  EXPECT_EQ(RunStartUp(std::vector<std::string>{"--root"}, platform), 0);
  // "--root" ends up exactly where the unknown switch "/x" does in the table: status 0 and no
  // form.
  EXPECT_EQ(platform.calls, kNoFormRun);
}

}  // namespace
}  // namespace dalvane::core
