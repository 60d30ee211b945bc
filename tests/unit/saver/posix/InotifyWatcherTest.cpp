// The inotify watch on a real folder tree: what a user does to the folder
// comes back as the library's changes.
#include "saver/posix/InotifyWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace dalvane::posix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = core::FolderChange::Kind;

// A reported change with its paths relative to the test's root, so expected values do not depend
// on the temp folder. The steps expect newPath to be filled for renames only, and the defaulted
// comparison covers all four fields.
struct Seen {
  Kind kind;
  std::string path, newPath;
  bool folder;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << static_cast<int>(seen.kind) << " " << seen.path << " -> " << seen.newPath << (seen.folder ? " (folder)" : "");
  }
};

class InotifyWatcherTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test processes apart, and the first removal clears what an
  // earlier run may have left. The member outside is built from root, so root must stay declared
  // before it.
  InotifyWatcherTest() : root(fs::temp_directory_path() / ("dalvane-inotify-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    fs::create_directories(outside);
  }
  ~InotifyWatcherTest() override { fs::remove_all(root); }

  // Everything reported until the queue stays quiet, relative to the root.
  std::vector<Seen> Drain() {
    std::vector<Seen> seen;
    // The first wait allows 2 s for a change to arrive, the later ones 200 ms each; the first
    // empty batch ends the loop. A step that reports nothing therefore costs the full 2 s.
    for (std::vector<core::FolderChange> changes = watcher.Wait(2s); !changes.empty(); changes = watcher.Wait(200ms)) {
      for (const core::FolderChange& change : changes) {
        // The relative path is worked out from the text alone, so it also works for files that are
        // already gone.
        seen.push_back({change.kind, change.path.lexically_relative(root).string(),
                        change.newPath.empty() ? "" : change.newPath.lexically_relative(root).string(), change.folder});
      }
    }
    return seen;
  }

  fs::path root;
  fs::path outside = root / "outside";
  InotifyWatcher watcher;
};

TEST_F(InotifyWatcherTest, ReportsWhatAUserDoesToTheFolders) {
  ASSERT_TRUE(watcher.Watch(root));
  // Each folder gets its own watch. The folder "outside" lies below root but gets none, so it can
  // play the part of a place beyond the library.
  ASSERT_TRUE(watcher.Watch(root / "sub"));
  // Written into the unwatched folder before the steps begin; the first step's exact comparison
  // would fail if it were reported.
  std::ofstream(outside / "moved-in.jpg") << "x";
  struct Step {
    const char* what;
    void (*act)(const fs::path& root, const fs::path& outside);
    std::vector<Seen> expected;
  };
  // The steps build on one another and must keep their order: new.jpg is written, renamed, then
  // deleted. A move across the edge of the watched folders shows one side only, so it counts as
  // Added or Removed and not Renamed. The last step expects "trip/late.jpg" although the watch was
  // set on "sub", so the watcher has to carry the new name over.
  const Step steps[] = {
      {"a file written", [](const fs::path& r, const fs::path&) { std::ofstream(r / "sub" / "new.jpg") << "picture"; },
       {{Kind::Added, "sub/new.jpg", "", false}}},
      {"a folder made", [](const fs::path& r, const fs::path&) { fs::create_directory(r / "album"); },
       {{Kind::Added, "album", "", true}}},
      {"a file renamed", [](const fs::path& r, const fs::path&) { fs::rename(r / "sub" / "new.jpg", r / "renamed.jpg"); },
       {{Kind::Renamed, "sub/new.jpg", "renamed.jpg", false}}},
      {"a file moved in", [](const fs::path& r, const fs::path& o) { fs::rename(o / "moved-in.jpg", r / "in.jpg"); },
       {{Kind::Added, "in.jpg", "", false}}},
      {"a file moved out", [](const fs::path& r, const fs::path& o) { fs::rename(r / "in.jpg", o / "out.jpg"); },
       {{Kind::Removed, "in.jpg", "", false}}},
      {"a file deleted", [](const fs::path& r, const fs::path&) { fs::remove(r / "renamed.jpg"); },
       {{Kind::Removed, "renamed.jpg", "", false}}},
      {"a folder renamed", [](const fs::path& r, const fs::path&) { fs::rename(r / "sub", r / "trip"); },
       {{Kind::Renamed, "sub", "trip", true}}},
      {"a file written in it, under its new name",
       [](const fs::path& r, const fs::path&) { std::ofstream(r / "trip" / "late.jpg") << "picture"; },
       {{Kind::Added, "trip/late.jpg", "", false}}},
  };
  for (const Step& step : steps) {
    step.act(root, outside);
    // Draining after each step keeps late changes from spilling into the next one.
    EXPECT_EQ(Drain(), step.expected) << step.what;
  }
}

TEST_F(InotifyWatcherTest, InterruptEndsAWaitAtOnceAndEveryOneAfter) {
  ASSERT_TRUE(watcher.Watch(root));
  // The interrupt comes from a second thread while this one sits in a wait of an hour; the 5 s
  // limit below leaves room for a slow machine.
  std::thread later([&] {
    std::this_thread::sleep_for(100ms);
    watcher.Interrupt();
  });
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(watcher.Wait(std::chrono::hours(1)).empty());
  later.join();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  // Nobody interrupts again here: the first call must stay in force, or this wait would last its
  // full hour.
  EXPECT_TRUE(watcher.Wait(std::chrono::hours(1)).empty());
}

}  // namespace
}  // namespace dalvane::posix
