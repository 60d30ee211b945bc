// Finding the saver beside the setup tool.
#include <gtest/gtest.h>

#include <set>

#include "setup/linux/SaverLocation.h"

namespace dalvane::setup {
namespace {

// Checks where the saver is looked for, given the setup tool's own path, and that the first place
// holding a program wins. SaverCandidates is compared as a whole list, order included. FindSaver
// gets its existence check as a function, so a set of names replaces the file system.
struct LocationCase {
  const char* toolPath;
  std::vector<std::string> candidates;
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << "\"" << c.toolPath << "\""; }

class SaverCandidatesTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SaverCandidatesTest, ListsTheFoldersInOrder) {
  EXPECT_EQ(SaverCandidates(GetParam().toolPath), GetParam().candidates);
}

// The tool's own folder comes first, then the bin folder beside it: "/opt/dl/bin/../libexec"
// resolves to libexec, then bin. In /usr/bin both are the same and appear once.
INSTANTIATE_TEST_SUITE_P(
    Table, SaverCandidatesTest,
    ::testing::Values(LocationCase{"/usr/bin/dalvane-setup", {"/usr/bin/dalvane"}},
                      LocationCase{"/usr/games/dalvane-setup", {"/usr/games/dalvane", "/usr/bin/dalvane"}},
                      LocationCase{"/opt/dl/bin/../libexec/dalvane-setup",
                                   {"/opt/dl/libexec/dalvane", "/opt/dl/bin/dalvane"}},
                      LocationCase{"", {}}, LocationCase{"dalvane-setup", {}}));

TEST(FindSaverTest, TakesTheFirstProgramThatExists) {
  const std::set<std::string> programs = {"/usr/bin/dalvane"};
  const auto isProgram = [&](const std::string& path) { return programs.count(path) > 0; };
  EXPECT_EQ(FindSaver("/usr/games/dalvane-setup", isProgram), "/usr/bin/dalvane");
  EXPECT_EQ(FindSaver("/opt/x/dalvane-setup", isProgram), std::nullopt);
  EXPECT_EQ(FindSaver("", isProgram), std::nullopt);
}

}  // namespace
}  // namespace dalvane::setup
