// The Windows folder watch on a real folder tree (under Wine in the tests):
// what a user does to the folder comes back as the library's changes.
// Windows adds a "written" change to most steps; only what each step must
// show is checked.
#include "saver/win32/DirectoryWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace dalvane::win32 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = core::FolderChange::Kind;

struct Seen {
  Kind kind;
  std::string path, newPath;
  bool folder;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << static_cast<int>(seen.kind) << " " << seen.path << " -> " << seen.newPath
               << (seen.folder ? " (folder)" : "");
  }
};

class DirectoryWatcherTest : public ::testing::Test {
 protected:
  DirectoryWatcherTest() {
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    fs::create_directories(outside);
  }
  ~DirectoryWatcherTest() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::remove_all(outside, ignored);
  }

  std::vector<Seen> Drain() {
    std::vector<Seen> seen;
    for (std::vector<core::FolderChange> changes = watcher.Wait(3s); !changes.empty(); changes = watcher.Wait(300ms)) {
      for (const core::FolderChange& change : changes) {
        seen.push_back({change.kind, change.path.lexically_relative(root).generic_string(),
                        change.newPath.empty() ? "" : change.newPath.lexically_relative(root).generic_string(),
                        change.folder});
      }
    }
    return seen;
  }

  // Folders of this test's own: the tests run side by side, and one making
  // its tree afresh would take the other's watched folders away.
  static std::string Own(const char* what) {
    return std::string("dalvane-") + what + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  fs::path root = fs::temp_directory_path() / Own("directory-watch");
  fs::path outside = fs::temp_directory_path() / Own("directory-watch-outside");
  DirectoryWatcher watcher;
};

TEST_F(DirectoryWatcherTest, ReportsWhatAUserDoesToTheFolders) {
  ASSERT_TRUE(watcher.Watch(root));
  EXPECT_TRUE(watcher.Watch(root / "sub")) << "covered by the watch of the tree";
  std::ofstream(outside / "moved-in.jpg") << "x";
  struct Step {
    const char* what;
    void (*act)(const fs::path& root, const fs::path& outside);
    Seen expected;
  };
  // The files go into a folder made during the watch: Wine, which runs these
  // tests, reports changes below the folders that were there when the watch
  // began only for the top one (Windows for all of them).
  const Step steps[] = {
      {"a folder made", [](const fs::path& r, const fs::path&) { fs::create_directory(r / "album"); },
       {Kind::Added, "album", "", true}},
      {"a file written", [](const fs::path& r, const fs::path&) { std::ofstream(r / "album" / "new.jpg") << "picture"; },
       {Kind::Added, "album/new.jpg", "", false}},
      {"a file renamed",
       [](const fs::path& r, const fs::path&) { fs::rename(r / "album" / "new.jpg", r / "album" / "renamed.jpg"); },
       {Kind::Renamed, "album/new.jpg", "album/renamed.jpg", false}},
      {"a file moved in", [](const fs::path& r, const fs::path& o) { fs::rename(o / "moved-in.jpg", r / "in.jpg"); },
       {Kind::Added, "in.jpg", "", false}},
      {"a file deleted", [](const fs::path& r, const fs::path&) { fs::remove(r / "in.jpg"); },
       {Kind::Removed, "in.jpg", "", false}},
  };
  for (const Step& step : steps) {
    step.act(root, outside);
    const std::vector<Seen> seen = Drain();
    EXPECT_NE(std::find(seen.begin(), seen.end(), step.expected), seen.end())
        << step.what << ": " << testing::PrintToString(seen);
  }
}

TEST_F(DirectoryWatcherTest, InterruptEndsAWaitAtOnceAndEveryOneAfter) {
  ASSERT_TRUE(watcher.Watch(root));
  std::thread later([&] {
    std::this_thread::sleep_for(100ms);
    watcher.Interrupt();
  });
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(watcher.Wait(std::chrono::hours(1)).empty());
  later.join();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_TRUE(watcher.Wait(std::chrono::hours(1)).empty());
}

// The library folder moved away under its watch, and another made in its
// place: that one is another folder, and the library's look over the tree
// that follows watches it (the old watch would follow the folder moved away).
TEST_F(DirectoryWatcherTest, AFolderMadeInThePlaceOfTheLibraryFolderIsWatched) {
  ASSERT_TRUE(watcher.Watch(root));
  const std::optional<std::string> before = watcher.Identity(root);
  ASSERT_TRUE(before);
  const fs::path away = outside / "moved-away";
  fs::rename(root, away);
  (void)watcher.Wait(300ms);
  EXPECT_FALSE(watcher.Identity(root));
  fs::create_directories(root);
  ASSERT_TRUE(watcher.Identity(root));
  EXPECT_NE(watcher.Identity(root), before);
  ASSERT_TRUE(watcher.Watch(root));
  std::ofstream(root / "back.jpg") << "picture";
  const std::vector<Seen> seen = Drain();
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen{Kind::Added, "back.jpg", "", false}), seen.end())
      << ::testing::PrintToString(seen);
}

}  // namespace
}  // namespace dalvane::win32
