// What only POSIX systems make: links, pipes, mode bits, and the moment
// between creating the new file and renaming it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TempFolder.h"
#include "common/FileStore.h"

namespace dalvane::common {
namespace {

namespace fs = std::filesystem;
using test::EntryCount;
using test::ReadAll;
using test::TempFolder;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A link in the file's place, valid or dangling, relative or absolute, and
// a chain of two: the file it finally names is written, the links stay.
TEST(ReplaceWholeFileOnPosix, WritesThroughLinksDanglingOnesIncluded) {
  struct Case {
    const char* name;
    bool targetExists;
    bool relative;
    bool chain;
  };
  const Case cases[] = {
      {"valid", true, false, false},
      {"dangling", false, false, false},
      {"dangling relative", false, true, false},
      {"chain ending dangling", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    fs::create_directories(folder / "dotfiles");
    const fs::path target = folder / "dotfiles" / "Dalvane.INI";
    if (c.targetExists) test::WriteAll(target, "old");
    const fs::path link = folder / "Dalvane.INI";
    fs::create_symlink(c.relative ? fs::path("dotfiles/Dalvane.INI") : target, c.chain ? folder / "middle" : link);
    if (c.chain) fs::create_symlink("middle", link);
    ASSERT_TRUE(ReplaceWholeFile(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(EntryCount(folder / "dotfiles"), 1u);
  }
}

TEST(ReplaceWholeFileOnPosix, RefusesPipesDevicesAndLinkLoops) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_symlink(folder / "loop-b", folder / "loop-a");
  fs::create_symlink(folder / "loop-a", folder / "loop-b");
  fs::create_symlink("/dev/null", folder / "to-device");
  for (const char* name : {"pipe", "loop-a", "to-device"}) {
    EXPECT_FALSE(ReplaceWholeFile(folder / name, "new")) << name;
  }
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
  EXPECT_EQ(EntryCount(folder.Path()), 4u);
}

// A link planted where a save used to put its temporary file must never be
// followed: its target keeps its text and mode, and the file stays a file.
TEST(ReplaceWholeFileOnPosix, PlantedLinksBesideTheFileAreNotFollowed) {
  TempFolder folder;
  const fs::path file = folder / "Dalvane.INI";
  const fs::path victim = folder / "victim";
  test::WriteAll(victim, "precious");
  ::chmod(victim.c_str(), 0640);
  ASSERT_TRUE(ReplaceWholeFile(file, "old"));
  for (const char* suffix : {".saving", ".tmp", ".new", "~"}) {
    fs::create_symlink(victim, fs::path(file.string() + suffix));
  }
  ASSERT_TRUE(ReplaceWholeFile(file, "new"));
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(ModeOf(victim), 0640u);
}

TEST(ReplaceWholeFileOnPosix, NewFileGetsTheUmaskModeAndAnOldOneKeepsItsOwn) {
  TempFolder folder;
  const mode_t old = ::umask(027);
  ASSERT_TRUE(ReplaceWholeFile(folder / "new.ini", "x"));
  ::umask(old);
  EXPECT_EQ(ModeOf(folder / "new.ini"), 0640u);
  test::WriteAll(folder / "kept.ini", "x");
  ::chmod((folder / "kept.ini").c_str(), 0604);
  ASSERT_TRUE(ReplaceWholeFile(folder / "kept.ini", "y"));
  EXPECT_EQ(ModeOf(folder / "kept.ini"), 0604u);
}

// A private file is never readable by others, not even for the moment
// between writing the new text and renaming it into place.
TEST(ReplaceWholeFileOnPosix, PrivateTextIsNeverExposedWhileSaving) {
  TempFolder folder;
  const fs::path file = folder / "Dalvane.INI";
  test::WriteAll(file, "secret");
  ::chmod(file.c_str(), 0600);
  std::atomic<bool> done{false};
  std::atomic<int> exposed{0};
  std::thread watcher([&] {
    while (!done) {
      for (const auto& entry : fs::directory_iterator(folder.Path())) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0 && (info.st_mode & 077) != 0 && info.st_size > 0) ++exposed;
      }
    }
  });
  for (int i = 0; i < 300; ++i) ReplaceWholeFile(file, std::string(4096, 's'));
  done = true;
  watcher.join();
  EXPECT_EQ(exposed, 0);
  EXPECT_EQ(ModeOf(file), 0600u);
}

// Program state follows no link and stays in the user's own folder: a
// record is never added through a link, to a second name of somebody's file,
// to a file of somebody else's, or in a folder that is not the user's.
TEST(StateFileOnPosix, AppendsNowhereButToTheUsersOwnPlainFile) {
  struct Case {
    const char* name;
    bool needsRoot;
    void (*plant)(const fs::path& folder, const fs::path& file, const fs::path& victim);
  };
  const Case cases[] = {
      {"link in the file's place", false,
       [](const fs::path& folder, const fs::path& file, const fs::path& victim) {
         fs::create_directories(folder);
         fs::create_symlink(victim, file);
       }},
      {"second name of another file", false,
       [](const fs::path& folder, const fs::path& file, const fs::path& victim) {
         fs::create_directories(folder);
         fs::create_hard_link(victim, file);
       }},
      {"link in the folder's place", false,
       [](const fs::path& folder, const fs::path& file, const fs::path& victim) {
         fs::create_symlink(victim.parent_path(), folder);
         fs::create_hard_link(victim, file);
       }},
      {"somebody else's file", true,
       [](const fs::path& folder, const fs::path& file, const fs::path&) {
         fs::create_directories(folder);
         test::WriteAll(file, "theirs");
         ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
       }},
      {"somebody else's folder", true,
       [](const fs::path& folder, const fs::path& file, const fs::path&) {
         fs::create_directories(folder);
         test::WriteAll(file, "theirs");
         ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;
    TempFolder root;
    const fs::path victim = root / "elsewhere/victim";
    fs::create_directories(victim.parent_path());
    test::WriteAll(victim, "precious");
    const fs::path folder = root / "dalvane";
    const fs::path file = folder / "order.txt";
    c.plant(folder, file, victim);
    EXPECT_FALSE(AppendToStateFile(file, "record\n"));
    EXPECT_EQ(ReadAll(victim), "precious");
  }
}

}  // namespace
}  // namespace dalvane::common
