/*
 * Checks which platform operations start-up performs for each command line, and in what order. A
 * fake platform answers with preset provider and guard states and logs each call as a line of
 * text. Every table row sets those states, passes its arguments to RunStartUp and compares the
 * exit status and the whole log. An extra, missing or reordered call therefore fails the row.
 */
#include "saver/core/StartUp.h"

#include <gtest/gtest.h>

#include <vector>

namespace dalvane::core {
namespace {

// Records every platform operation as a short line, in order.
class RecordingPlatform final : public StartUpPlatform, public InstanceGuard {
 public:
  // These two answers must be set before RunStartUp is called; the defaults are the ones that let
  // a run go ahead.
  PasswordProviderState provider = PasswordProviderState::Ready;
  GuardState guard = GuardState::Acquired;
  std::vector<std::string> calls;

  void CaptureHostWindow() override { calls.push_back("host"); }
  PasswordProviderState OpenPasswordProvider() override {
    calls.push_back("open provider");
    return provider;
  }
  void ChangePassword(std::string_view key, std::int32_t owner) override {
    // The key and the owner go into the line, so a row also checks the parsed number, as in
    // "change password SCRSAVE 12345".
    calls.push_back("change password " + std::string(key) + " " + std::to_string(owner));
  }
  void ClosePasswordProvider() override { calls.push_back("close provider"); }
  void InitialiseApplication() override { calls.push_back("init"); }
  void HideTaskbarButton() override { calls.push_back("no taskbar"); }
  void RunPreview(std::int32_t host) override { calls.push_back("preview " + std::to_string(host)); }
  // The platform acts as its own guard, so taking and releasing it land in the same log and their
  // order against the other calls can be checked.
  InstanceGuard& Guard() override { return *this; }
  GuardState Acquire() override {
    calls.push_back("guard");
    return guard;
  }
  void Release() override { calls.push_back("release"); }
  void SetApplicationTitle(std::string_view title) override { calls.push_back("title " + std::string(title)); }
  void CreateSlideShowForm() override { calls.push_back("show form"); }
  void CreateSettingsDialog() override { calls.push_back("settings form"); }
  void CreateAboutBox() override { calls.push_back("about form"); }
  void RunMessageLoop() override { calls.push_back("loop"); }
  void ReportError(std::string_view message) override { calls.push_back("error " + std::string(message)); }
};

struct StartUpCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> arguments;
  PasswordProviderState provider;
  GuardState guard;
  int status;
  std::vector<std::string> calls;
};

void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.name; }


class StartUpSequence : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpSequence, CallsThePlatformInOrder) {
  RecordingPlatform platform;
  platform.provider = GetParam().provider;
  platform.guard = GetParam().guard;
  // The log is complete only after this call returns, so the comparison of calls has to follow it.
  EXPECT_EQ(RunStartUp(GetParam().arguments, platform), GetParam().status);
  EXPECT_EQ(platform.calls, GetParam().calls);
}

using Calls = std::vector<std::string>;
using Args = std::vector<std::string>;
constexpr auto kReady = PasswordProviderState::Ready;
constexpr auto kAcquired = GuardState::Acquired;

// The title is set only after the guard has answered, and the slide show form comes before the
// settings form.
const Calls kSaverRun{"host", "init", "no taskbar", "guard", "title Quintaro", "show form", "settings form",
                      "loop", "release"};
// No title is set here, and the slide show form is created last.
const Calls kConfigureRun{"host", "init", "no taskbar", "guard", "settings form", "about form", "show form",
                          "loop", "release"};
// An unknown mode still takes the guard and enters the loop; it just creates no form.
const Calls kNoFormRun{"host", "init", "no taskbar", "guard", "loop", "release"};

// HeldElsewhere ends a saver run with status 0 before any form but still releases, while
// Unavailable lets the run go on. Preview never asks the guard, so it works while another instance
// holds it. A password change ends before "init" unless the provider is NotLoaded, which falls
// through to a run without forms. With NoFunction the owner is not parsed, so "junk" causes no
// error. Ids are upper-cased before parsing, so "abc" is reported as 'ABC', and a missing one as
// ''. After a bad owner the provider is still closed.
INSTANTIATE_TEST_SUITE_P(
    Table, StartUpSequence,
    ::testing::Values(
        StartUpCase{"Saver", Args{"/s"}, kReady, kAcquired, 0, kSaverRun},
        StartUpCase{"SaverWordScreen", Args{"screen"}, kReady, kAcquired, 0, kSaverRun},
        StartUpCase{"EmptyIsConfigure", Args{}, kReady, kAcquired, 0, kConfigureRun},
        StartUpCase{"ConfigureWithHandle", Args{"/c:4711"}, kReady, kAcquired, 0, kConfigureRun},
        StartUpCase{"UnknownMakesNoForm", Args{"/x"}, kReady, kAcquired, 0, kNoFormRun},
        StartUpCase{"SaverWhileAnotherRuns", Args{"/s"}, kReady, GuardState::HeldElsewhere, 0,
                    Calls{"host", "init", "no taskbar", "guard", "release"}},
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
                          "close provider"}}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dalvane::core
