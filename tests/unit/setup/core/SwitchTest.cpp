// The setup tool's switch and the order of its steps, on a recording system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/SetupPlan.h"
#include "setup/core/Switch.h"

namespace dalvane::setup {
namespace {

// Checks the setup tool's decisions without touching a desktop: which action the first argument
// means, which kind of saver start a session gets, where the saver file goes, and which system
// calls an action makes in which order. For the last, RunSetup is handed a RecordingSystem, whose
// fixed answers (saver found or not, kind of host) steer the run while its methods log the calls.
// The tests then compare the result with a table row, so a new rule usually means a new row.
struct SwitchCase {
  const char* firstArg;
  SetupAction expected;
};

// The quotes keep the empty argument and the one with a leading space readable in a failure
// message.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << "\"" << c.firstArg << "\""; }

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

// Only the start of the argument decides: "/tx:5" begins with "/tx" and installs, while " /tx"
// begins with " /t" and "/t" is too short, so both give Nothing. Case counts too.
TEST_P(SwitchTest, LooksAtTheFirstThreeCharactersExactly) {
  EXPECT_EQ(ParseSwitch(GetParam().firstArg), GetParam().expected) << '"' << GetParam().firstArg << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchTest,
    ::testing::Values(SwitchCase{"", SetupAction::Nothing}, SwitchCase{"/tx", SetupAction::Install},
                      SwitchCase{"/txyz", SetupAction::Install}, SwitchCase{"/tx:5", SetupAction::Install},
                      SwitchCase{"/TX", SetupAction::Nothing}, SwitchCase{"/Tx", SetupAction::Nothing},
                      SwitchCase{"-tx", SetupAction::Nothing}, SwitchCase{"tx", SetupAction::Nothing},
                      SwitchCase{" /tx", SetupAction::Nothing}, SwitchCase{"/t", SetupAction::Nothing},
                      SwitchCase{"/", SetupAction::Nothing}, SwitchCase{"/wb", SetupAction::OpenWebSite},
                      SwitchCase{"/wbsite", SetupAction::OpenWebSite}, SwitchCase{"/WB", SetupAction::Nothing},
                      SwitchCase{"/w", SetupAction::Nothing}, SwitchCase{"wb", SetupAction::Nothing}));

// Records every operation as one line of text.
class RecordingSystem final : public SetupSystem {
 public:
  // With nullopt as the saver, this plays a system where the saver is not installed.
  explicit RecordingSystem(std::optional<std::string> saver, SaverHost host = SaverHost::SystemSaver)
      : m_saver(std::move(saver)), m_host(host) {}
  // The lookup is logged as well, so a second one would show up as an extra "find".
  std::optional<std::string> FindInstalledSaver() override {
    calls.push_back("find");
    return m_saver;
  }
  void RegisterSaver(const std::string& saver) override { calls.push_back("register " + saver); }
  void SwitchScreenSavingOn() override { calls.push_back("saving on"); }
  void OpenSaverSettings() override { calls.push_back("settings"); }
  void OpenAddress(const std::string& address) override { calls.push_back("open " + address); }
  // Not logged, unlike the other operations: the expected lists leave open when and how often the
  // host is asked for.
  SaverHost Host() override { return m_host; }
  void AddDaemonAutostart() override { calls.push_back("daemon at login"); }
  void EnableIdleStart(const std::string& saver) override { calls.push_back("idle start " + saver); }

  std::vector<std::string> calls;

 private:
  std::optional<std::string> m_saver;
  SaverHost m_host;
};

struct PlanCase {
  // Becomes part of the test's name through the lambda at the end of the table, so it must be
  // unique and hold no spaces.
  const char* name;
  SetupAction action;
  std::optional<std::string> saver;
  std::vector<std::string> expected;
  // Last and with a default, so that rows for the system's own saver can leave it out.
  SaverHost host = SaverHost::SystemSaver;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class SetupPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SetupPlanTest, RunsTheStepsInOrder) {
  RecordingSystem system(GetParam().saver, GetParam().host);
  // The space in the address shows that it is passed on whole and unescaped.
  RunSetup(GetParam().action, system, "https://site.example/a b");
  // Comparing the whole list makes a missing, extra or swapped step fail alike.
  EXPECT_EQ(system.calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupPlanTest,
    ::testing::Values(
        PlanCase{"InstallRegistersTheFoundSaver", SetupAction::Install, "/opt/dl/bin/dalvane",
                 {"find", "register /opt/dl/bin/dalvane", "saving on", "settings"}},
        // Nothing is registered, but the rest of the install still runs.
        PlanCase{"InstallWithoutSaver", SetupAction::Install, std::nullopt, {"find", "saving on", "settings"}},
        PlanCase{"WebOpensTheAddressOnly", SetupAction::OpenWebSite, "/usr/bin/dalvane",
                 {"open https://site.example/a b"}},
        PlanCase{"NothingTouchesNothing", SetupAction::Nothing, "/usr/bin/dalvane", {}},
        // An X session with XScreenSaver: as on Windows, and its daemon from the next login on.
        PlanCase{"XScreenSaverStartsItsDaemonAtLogin", SetupAction::Install, "/usr/bin/dalvane",
                 {"find", "register /usr/bin/dalvane", "daemon at login", "saving on", "settings"},
                 SaverHost::XScreenSaver},
        PlanCase{"XScreenSaverWithoutSaverAddsNoDaemon", SetupAction::Install, std::nullopt,
                 {"find", "saving on", "settings"}, SaverHost::XScreenSaver},
        // Wayland, or X without XScreenSaver: the idle start, and nothing of XScreenSaver's.
        PlanCase{"IdleStartInstead", SetupAction::Install, "/usr/bin/dalvane",
                 {"find", "idle start /usr/bin/dalvane"}, SaverHost::IdleStart},
        PlanCase{"IdleStartWithoutSaverDoesNothing", SetupAction::Install, std::nullopt, {"find"},
                 SaverHost::IdleStart},
        PlanCase{"WebIsTheSameEverywhere", SetupAction::OpenWebSite, "/usr/bin/dalvane",
                 {"open https://site.example/a b"}, SaverHost::IdleStart}),
    [](const auto& info) { return std::string(info.param.name); });

struct HostCase {
  const char* name;
  DesktopFacts facts;  // Wayland session, X display, XScreenSaver installed
  SaverHost host;
};

// A Wayland session decides first, then an X display, and only there does an installed
// XScreenSaver count: {false, true, true} gives XScreenSaver, {true, true, true} the idle start,
// and {false, false, true} the system saver.
TEST(SaverHost, EachSessionGetsTheWayThatStartsTheSaverThere) {
  const HostCase cases[] = {
      {"X session with XScreenSaver", {false, true, true}, SaverHost::XScreenSaver},
      {"X session without it", {false, true, false}, SaverHost::IdleStart},
      // Xwayland's DISPLAY does not make a Wayland session an X one.
      {"Wayland session with Xwayland and XScreenSaver", {true, true, true}, SaverHost::IdleStart},
      {"Wayland session", {true, false, false}, SaverHost::IdleStart},
      {"a console: no session to ask", {false, false, true}, SaverHost::SystemSaver},
  };
  for (const HostCase& c : cases) EXPECT_EQ(DecideSaverHost(c.facts), c.host) << c.name;
}

struct InstallPathCase {
  const char* windowsDirectory;
  const char* expected;
};

void PrintTo(const InstallPathCase& c, std::ostream* out) { *out << "\"" << c.windowsDirectory << "\""; }

class InstallPathTest : public ::testing::TestWithParam<InstallPathCase> {};

// "C:\WINDOWS" gets a separator, "C:\" already ends in one, and an empty directory gets none,
// which leaves the bare file name instead of a path from the drive's root.
TEST_P(InstallPathTest, AddsOneBackslashOnlyWhereNeeded) {
  EXPECT_EQ(InstallPathIn(GetParam().windowsDirectory), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, InstallPathTest,
                         ::testing::Values(InstallPathCase{"C:\\WINDOWS", "C:\\WINDOWS\\Dalvane Lite.scr"},
                                           InstallPathCase{"C:\\", "C:\\Dalvane Lite.scr"},
                                           InstallPathCase{"", "Dalvane Lite.scr"}));

}  // namespace
}  // namespace dalvane::setup
