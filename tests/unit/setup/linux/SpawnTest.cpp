// Detached starts pass every argument through untouched: no shell.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ProcessHelpers.h"
#include "common/Spawn.h"

namespace dalvane::setup {
namespace {

using namespace std::chrono_literals;

// Puts a folder in front of PATH for one test.
class PathPrefix {
 public:
  explicit PathPrefix(const std::string& folder) {
    const char* old = std::getenv("PATH");
    // Copied at once, because the setenv below may invalidate the pointer getenv gave.
    m_old = old != nullptr ? old : "";
    ::setenv("PATH", (folder + ":" + m_old).c_str(), 1);
  }
  PathPrefix(const PathPrefix&) = delete;
  PathPrefix& operator=(const PathPrefix&) = delete;
  ~PathPrefix() { ::setenv("PATH", m_old.c_str(), 1); }

 private:
  std::string m_old;
};

class SpawnTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SpawnTest, EachArgumentArrivesWhole) {
  testing::TempDir dir;
  const std::string record = dir.Path() + "/record";
  testing::WriteRecorder(dir.Path(), "dalvane-recorder", record);
  // The recorder is named without a folder, so it is found only once its folder is on PATH.
  PathPrefix path(dir.Path());

  std::vector<std::string> argv = {"dalvane-recorder"};
  argv.insert(argv.end(), GetParam().begin(), GetParam().end());
  ASSERT_TRUE(common::SpawnDetached(argv));
  // The start is detached, so the arguments have to be awaited in the record file.
  EXPECT_EQ(testing::WaitForRecord(record, 5s), GetParam());
}

// Blanks, quotes, a tab, a variable, a pipe, backquotes and a star would each be split or expanded
// by a shell. The empty last argument must arrive too, not vanish.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"https://site.example/"},
                      std::vector<std::string>{"/tmp/a folder/with spaces.doc"},
                      std::vector<std::string>{"it's \"quoted\"", "two\targs"},
                      std::vector<std::string>{"$HOME;id|cat", "`id`", "*", ""}));

// Detached or not, a failed start has to reach the caller as false, and an empty command counts as
// one.
TEST(SpawnFailureTest, ReportsAProgramThatIsNotThere) {
  EXPECT_FALSE(common::SpawnDetached({"dalvane-no-such-program-here"}));
  EXPECT_FALSE(common::SpawnDetached({}));
}

}  // namespace
}  // namespace dalvane::setup
