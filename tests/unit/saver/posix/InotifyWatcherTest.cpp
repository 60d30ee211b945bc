// The inotify watch on a real folder tree: what a user does to the folder
// comes back as the library's changes.
#include "saver/posix/InotifyWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/inotify.h>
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

// A folder moved out of the library is watched no more: what happens in it
// out there is not the library's, under its old name or any.
TEST_F(InotifyWatcherTest, AFolderMovedOutIsForgottenWithEverythingUnderIt) {
  fs::create_directories(root / "sub" / "deeper");
  ASSERT_TRUE(watcher.Watch(root));
  ASSERT_TRUE(watcher.Watch(root / "sub"));
  ASSERT_TRUE(watcher.Watch(root / "sub" / "deeper"));
  const fs::path away = fs::temp_directory_path() / ("dalvane-inotify-away-" + std::to_string(::getpid()));
  fs::remove_all(away);
  fs::rename(root / "sub", away);
  EXPECT_EQ(Drain(), (std::vector<Seen>{{Kind::Removed, "sub", "", true}}));
  std::ofstream(away / "there.jpg") << "picture";
  std::ofstream(away / "deeper" / "deep.jpg") << "picture";
  EXPECT_EQ(Drain(), std::vector<Seen>{});
  fs::remove_all(away);
}

// The library folder itself deleted or moved away says so, and nothing of
// it is watched any more.
TEST_F(InotifyWatcherTest, TheLibraryFolderGoingIsReported) {
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved away" : "deleted");
    fs::create_directories(root / "sub");
    InotifyWatcher own;
    ASSERT_TRUE(own.Watch(root));
    ASSERT_TRUE(own.Watch(root / "sub"));
    const std::optional<std::string> before = own.Identity(root);
    ASSERT_TRUE(before);
    const fs::path away = root.string() + "-away";
    if (moved) {
      fs::rename(root, away);
    } else {
      fs::remove_all(root);
    }
    bool gone = false;
    for (std::vector<core::FolderChange> changes = own.Wait(2s); !changes.empty(); changes = own.Wait(200ms)) {
      for (const core::FolderChange& change : changes) gone = gone || (change.kind == Kind::Gone && change.path == root);
    }
    EXPECT_TRUE(gone);
    EXPECT_FALSE(own.Identity(root));
    fs::create_directories(root);
    EXPECT_TRUE(own.Identity(root));
    if (moved) {
      // A deleted folder's number may be given to the next one made; one
      // moved away keeps its own.
      EXPECT_NE(own.Identity(root), before) << "a folder made in the place of one moved away is another";
      std::ofstream(away / "sub" / "there.jpg") << "picture";
      EXPECT_TRUE(own.Wait(300ms).empty()) << "the folder moved away is not watched";
      fs::remove_all(away);
    }
  }
}

// The library takes no more than its share of the user's watches, and says
// why once; the share is half of what was free.
TEST_F(InotifyWatcherTest, TakesNoMoreThanItsShareOfWatches) {
  InotifyWatcher shared(2);
  fs::create_directories(root / "third");
  EXPECT_TRUE(shared.Watch(root));
  EXPECT_TRUE(shared.Watch(root / "sub"));
  EXPECT_FALSE(shared.Watch(root / "third"));
  EXPECT_EQ(WatchShare(8192, 1000), 3596u);
  EXPECT_EQ(WatchShare(1000, 1000), 0u);
  EXPECT_EQ(WatchShare(1000, 4000), 0u);
}

// Two programs renaming at once interleave their moves: each move out is
// paired with the move in of its own cookie, however they are mixed, and
// one whose move in never came stays a move out.
TEST(InotifyMoves, PairEachMoveOutWithItsOwnMoveIn) {
  const std::vector<InotifyEvent> events = {
      {1, IN_MOVED_FROM, 7, "a.jpg"}, {1, IN_MOVED_FROM, 8, "b.jpg"}, {2, IN_MOVED_TO, 7, "a2.jpg"},
      {1, IN_CLOSE_WRITE, 0, "c.jpg"}, {2, IN_MOVED_TO, 8, "b2.jpg"}, {1, IN_MOVED_FROM, 9, "gone.jpg"},
      {2, IN_MOVED_TO, 10, "came.jpg"}};
  std::vector<std::string> seen;
  for (const PairedEvent& paired : PairMoves(events)) {
    seen.push_back(paired.event.name + (paired.movedTo ? " -> " + paired.movedTo->name : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.jpg -> a2.jpg", "b.jpg -> b2.jpg", "c.jpg", "gone.jpg", "came.jpg"}));
}

// Renames by two programs at once on the real folder all come as renames.
TEST_F(InotifyWatcherTest, RenamesByTwoProgramsAtOnceComeAsRenames) {
  ASSERT_TRUE(watcher.Watch(root));
  ASSERT_TRUE(watcher.Watch(root / "sub"));
  constexpr int kEach = 200;
  for (int i = 0; i < kEach; ++i) {
    std::ofstream(root / ("a" + std::to_string(i) + ".jpg")) << "x";
    std::ofstream(root / "sub" / ("b" + std::to_string(i) + ".jpg")) << "x";
  }
  Drain();
  const auto renamer = [&](const std::string& folder, const std::string& name) {
    for (int i = 0; i < kEach; ++i) {
      const fs::path from = root / folder / (name + std::to_string(i) + ".jpg");
      fs::rename(from, from.parent_path() / (name + std::to_string(i) + "-renamed.jpg"));
    }
  };
  std::thread first(renamer, ".", "a"), second(renamer, "sub", "b");
  first.join();
  second.join();
  const std::vector<Seen> seen = Drain();
  EXPECT_EQ(seen.size(), 2u * kEach);
  for (const Seen& change : seen) EXPECT_EQ(change.kind, Kind::Renamed) << change;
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
