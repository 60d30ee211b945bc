// The setup tool's switch and the order of its steps, on a recording system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/SetupPlan.h"
#include "setup/core/Switch.h"

namespace dalvane::setup {
namespace {

// Checks three parts of the setup tool: how the first argument picks an action, which system
// operations each action performs, and how the install path is joined. Each part is a table of
// rows run through one parameterised test. For the second part RecordingSystem takes the place of
// the real system and turns each call into a line of text, so comparing one vector checks the
// calls, their arguments and their order together.
struct SwitchCase {
  const char* firstArg;
  SetupAction expected;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// SwitchCase. The quotes make an empty argument or the leading space of " /tx" visible in a
// failure.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << "\"" << c.firstArg << "\""; }

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, LooksAtTheFirstThreeCharactersExactly) {
  EXPECT_EQ(ParseSwitch(GetParam().firstArg), GetParam().expected) << '"' << GetParam().firstArg << '"';
}

// Text after the third character is ignored, so "/txyz" and "/tx:5" install, while "/t" is too
// short and "/TX" differs in case.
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
  explicit RecordingSystem(std::optional<std::string> saver) : m_saver(std::move(saver)) {}
  std::optional<std::string> FindInstalledSaver() override {
    // The search is recorded as well, so an action that should not look for the saver is caught if
    // it does.
    calls.push_back("find");
    return m_saver;
  }
  void RegisterSaver(const std::string& saver) override { calls.push_back("register " + saver); }
  void SwitchScreenSavingOn() override { calls.push_back("saving on"); }
  void OpenSaverSettings() override { calls.push_back("settings"); }
  void OpenAddress(const std::string& address) override { calls.push_back("open " + address); }

  std::vector<std::string> calls;

 private:
  std::optional<std::string> m_saver;
};

struct PlanCase {
  const char* name;
  SetupAction action;
  // What FindInstalledSaver answers; nullopt stands for no saver found.
  std::optional<std::string> saver;
  // The complete list of calls in order; an extra call fails the test just as a missing one does.
  std::vector<std::string> expected;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class SetupPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SetupPlanTest, RunsTheStepsInOrder) {
  RecordingSystem system(GetParam().saver);
  // The address contains a space, and the expected "open" line has it unchanged, so it must be
  // passed on without escaping.
  RunSetup(GetParam().action, system, "https://site.example/a b");
  EXPECT_EQ(system.calls, GetParam().expected);
}

// The web and nothing rows do have a saver to find, yet expect no "find" line: those actions must
// not even search. The row names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupPlanTest,
    ::testing::Values(
        PlanCase{"InstallRegistersTheFoundSaver", SetupAction::Install, "/opt/dl/bin/dalvane",
                 {"find", "register /opt/dl/bin/dalvane", "saving on", "settings"}},
        // Nothing is registered, but the rest of the install still runs.
        PlanCase{"InstallWithoutSaver", SetupAction::Install, std::nullopt, {"find", "saving on", "settings"}},
        PlanCase{"WebOpensTheAddressOnly", SetupAction::OpenWebSite, "/usr/bin/dalvane",
                 {"open https://site.example/a b"}},
        PlanCase{"NothingTouchesNothing", SetupAction::Nothing, "/usr/bin/dalvane", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InstallPathCase {
  const char* windowsDirectory;
  const char* expected;
};

void PrintTo(const InstallPathCase& c, std::ostream* out) { *out << "\"" << c.windowsDirectory << "\""; }

class InstallPathTest : public ::testing::TestWithParam<InstallPathCase> {};

// "C:\WINDOWS" gets a backslash before the file name, "C:\" already ends in one, and an empty
// directory gives the bare file name rather than a path from the root.
TEST_P(InstallPathTest, AddsOneBackslashOnlyWhereNeeded) {
  EXPECT_EQ(InstallPathIn(GetParam().windowsDirectory), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, InstallPathTest,
                         ::testing::Values(InstallPathCase{"C:\\WINDOWS", "C:\\WINDOWS\\Dalvane Lite.scr"},
                                           InstallPathCase{"C:\\", "C:\\Dalvane Lite.scr"},
                                           InstallPathCase{"", "Dalvane Lite.scr"}));

}  // namespace
}  // namespace dalvane::setup
