// Switching the server's screen saving on, on a fake server.
#include <gtest/gtest.h>

#include <vector>

#include "setup/linux/ServerSaver.h"

namespace dalvane::setup {
namespace {

// Checks when SwitchSavingOn writes new screen saver values to the server and which ones.
// FakeServer answers Get and DaemonRunning from what the row gave it and keeps each Set in a list,
// without changing what Get returns, so a test sees both the values written and whether anything
// was written.
class FakeServer final : public ServerSaverSettings {
 public:
  FakeServer(std::optional<ServerSaverValues> values, bool daemon) : m_values(values), m_daemon(daemon) {}
  std::optional<ServerSaverValues> Get() override { return m_values; }
  bool DaemonRunning() override { return m_daemon; }
  void Set(const ServerSaverValues& values) override { sets.push_back(values); }
  std::vector<ServerSaverValues> sets;

 private:
  std::optional<ServerSaverValues> m_values;
  bool m_daemon;
};

struct SaverCase {
  const char* name;
  std::optional<ServerSaverValues> current;
  bool daemon;
  // An empty list means Set must not be called at all.
  std::vector<ServerSaverValues> expectedSets;
};

void PrintTo(const SaverCase& c, std::ostream* out) { *out << c.name; }

class ServerSaverTest : public ::testing::TestWithParam<SaverCase> {};

TEST_P(ServerSaverTest, TurnsSavingOnKeepingTheOtherValues) {
  FakeServer server(GetParam().current, GetParam().daemon);
  SwitchSavingOn(server);
  EXPECT_EQ(server.sets, GetParam().expectedSets);
}

// A first value of 0 becomes 600 while 30, 2 and 1 are kept; 120 is left alone. A running daemon
// prevents the change even at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerSaverTest,
    ::testing::Values(SaverCase{"NoDisplay", std::nullopt, false, {}},
                      SaverCase{"OffGetsTheDefaultTime", ServerSaverValues{0, 30, 2, 1}, false, {{600, 30, 2, 1}}},
                      SaverCase{"OnKeepsItsTime", ServerSaverValues{120, 0, 1, 1}, false, {}},
                      SaverCase{"DaemonKeepsItOff", ServerSaverValues{0, 0, 0, 0}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dalvane::setup
