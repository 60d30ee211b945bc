// The kept round in a state folder that others can reach (POSIX: owners,
// modes and links that a Windows test cannot make).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "saver/core/library/OrderFile.h"
#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kSomebodyElse = 65534;  // nobody

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// XDG_STATE_HOME in a folder every user may write to (as /tmp is), where
// somebody else got there first: a link to a file only root may write, or a
// folder of their own. The round is not kept, and the file is untouched.
TEST(OrderFileOnPosix, StateInASharedFolderIsNeverWrittenThroughAnotherUsersLinkOrFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's folder";
  struct Case {
    const char* name;
    void (*plant)(const fs::path& state, const fs::path& file, const fs::path& victim);
  };
  const Case cases[] = {
      {"link in the file's place, in their folder",
       [](const fs::path& state, const fs::path& file, const fs::path& victim) {
         fs::create_directories(state);
         fs::create_symlink(victim, file);
         ASSERT_EQ(::lchown(file.c_str(), kSomebodyElse, kSomebodyElse), 0);
         ASSERT_EQ(::chown(state.c_str(), kSomebodyElse, kSomebodyElse), 0);
       }},
      {"link in the folder's place",
       [](const fs::path& state, const fs::path& file, const fs::path& victim) {
         fs::create_directories(victim.parent_path() / "linked");
         fs::create_symlink(victim.parent_path() / "linked", state);
         fs::create_symlink(victim, file);
       }},
      {"their own folder", [](const fs::path& state, const fs::path&, const fs::path&) {
         fs::create_directories(state);
         ASSERT_EQ(::chown(state.c_str(), kSomebodyElse, kSomebodyElse), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder root("library-order-shared");
    const fs::path shared = root.Path() / "shared";
    fs::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    const fs::path victim = root.Path() / "root-only" / "shadow";
    fs::create_directories(victim.parent_path());
    std::ofstream(victim) << "precious";
    ::chmod(victim.c_str(), 0600);
    const fs::path state = shared / "dalvane";
    const fs::path file = OrderFilePath(state, "/home/me/Pictures");
    c.plant(state, file, victim);

    EXPECT_FALSE(SaveOrderFile(file, "round\n"));
    EXPECT_EQ(Text(victim), "precious");
    EXPECT_EQ(LoadOrderFile(file), "") << "nothing of theirs is taken up either";
  }
}

TEST(OrderFileOnPosix, StateFolderIsMadePrivateAndALinkInTheFilesPlaceIsReplaced) {
  test::TempFolder root("library-order-private");
  const fs::path state = root.Path() / "state" / "dalvane";
  const fs::path file = OrderFilePath(state, "/home/me/Pictures");
  ASSERT_TRUE(SaveOrderFile(file, "one\n"));
  EXPECT_EQ(ModeOf(state), 0700u);
  EXPECT_EQ(ModeOf(file), 0600u);

  const fs::path elsewhere = root.Path() / "elsewhere";
  std::ofstream(elsewhere) << "kept";
  fs::remove(file);
  fs::create_symlink(elsewhere, file);
  ::chmod(state.c_str(), 0777);  // an older program's folder under a loose umask
  EXPECT_EQ(LoadOrderFile(file), "") << "a link is not read through";
  ASSERT_TRUE(SaveOrderFile(file, "two\n"));
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Text(file), "two\n");
  EXPECT_EQ(Text(elsewhere), "kept");
  EXPECT_EQ(ModeOf(state), 0755u) << "closed to others before writing";
}

}  // namespace
}  // namespace dalvane::core
