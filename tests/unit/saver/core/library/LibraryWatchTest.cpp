// A live folder on fakes: the tree in memory changes while the show runs,
// and a fake watcher reports it as the system would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "LibraryFeedFixture.h"
#include "saver/core/library/OrderFile.h"
#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

namespace fs = std::filesystem;

// Reports what the test sends; refuses watches beyond `limit`.
struct FakeWatcher final : FolderWatcher {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<fs::path> watched;
  std::size_t limit = 1000;
  std::vector<FolderChange> queued;
  bool interrupted = false;
  int waits = 0;           // Wait calls begun
  int deliveredAt = -1;    // the call that last handed changes over

  bool Watch(const fs::path& folder) override {
    const std::lock_guard lock(mutex);
    if (watched.size() >= limit) return false;
    watched.push_back(folder);
    return true;
  }
  std::vector<FolderChange> Wait(std::chrono::milliseconds wait) override {
    std::unique_lock lock(mutex);
    ++waits;
    changed.notify_all();
    changed.wait_for(lock, wait, [&] { return !queued.empty() || interrupted; });
    if (!queued.empty()) deliveredAt = waits;
    return std::exchange(queued, {});
  }
  void Interrupt() override {
    const std::lock_guard lock(mutex);
    interrupted = true;
    changed.notify_all();
  }
  void Send(FolderChange change) {
    const std::lock_guard lock(mutex);
    queued.push_back(std::move(change));
    changed.notify_all();
  }
  // The changes sent have been dealt with: the watch has come back for more.
  void Settle() {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return queued.empty() && waits > deliveredAt; }));
  }
  // The watch has come round this many times (a look over the tree each,
  // when one is due).
  void Turns(int turns) {
    std::unique_lock lock(mutex);
    const int until = waits + turns;
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return waits >= until; }));
  }
  bool Watches(const fs::path& folder) {
    const std::lock_guard lock(mutex);
    return std::find(watched.begin(), watched.end(), folder) != watched.end();
  }
};

FolderChange Added(const fs::path& path, bool folder = false) {
  return {FolderChange::Kind::Added, path, {}, folder};
}
FolderChange Removed(const fs::path& path) { return {FolderChange::Kind::Removed, path, {}, false}; }
FolderChange Renamed(const fs::path& from, const fs::path& to) { return {FolderChange::Kind::Renamed, from, to, false}; }

class LibraryWatchTest : public LibraryFeedTest {
 protected:
  LibraryWatchTest() { watcher = fake; }
  void AddFile(const std::string& folder, const std::string& name) {
    tree->Edit([&](auto& folders) { folders[folder].push_back(File(name)); });
  }
  void RemoveFile(const std::string& folder, const std::string& name) {
    tree->Edit([&](auto& folders) {
      std::erase_if(folders[folder], [&](const FolderEntry& entry) { return entry.name == name; });
    });
  }
  // Pictures taken until `name` comes, at most `limit`; how many it took, or 0.
  int TakesUntil(LibraryFeed& feed, const std::string& name, int limit) {
    for (int i = 1; i <= limit; ++i) {
      if (Take(feed, kArea) == name) return i;
    }
    return 0;
  }

  static constexpr fx::Size kArea{64, 48};
  std::shared_ptr<FakeWatcher> fake = std::make_shared<FakeWatcher>();
};

// A folder is watched before it is listed, so nothing copied in while it is
// listed goes unseen.
TEST_F(LibraryWatchTest, EachFolderIsWatchedBeforeItIsListed) {
  struct CheckingTree final : FakeTree {
    FakeWatcher* watcher = nullptr;
    std::vector<std::string> listedUnwatched;
    std::optional<std::vector<FolderEntry>> List(const fs::path& folder) override {
      if (!watcher->Watches(folder)) listedUnwatched.push_back(folder.generic_string());
      return FakeTree::List(folder);
    }
  };
  auto checking = std::make_shared<CheckingTree>();
  checking->watcher = fake.get();
  checking->folders["/photos"] = {File("a.jpg"), FolderEntry{"2024", EntryKind::Folder, false}};
  checking->folders["/photos/2024"] = {File("b.jpg")};
  tree = checking;
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare(kArea);
  std::set<std::string> seen{Take(*feed, kArea), Take(*feed, kArea)};
  EXPECT_EQ(seen, (std::set<std::string>{"a.jpg", "b.jpg"}));
  feed.reset();
  EXPECT_TRUE(fake->Watches("/photos/2024"));
  EXPECT_EQ(checking->listedUnwatched, std::vector<std::string>{});
}

// A picture copied in during the show comes within a few pictures, not at
// some place in a long round; so do the pictures of a folder copied in.
TEST_F(LibraryWatchTest, PicturesAddedDuringTheShowComeWithinAFewPictures) {
  tree->folders["/photos"].clear();
  for (int i = 0; i < 30; ++i) tree->folders["/photos"].push_back(File("p" + std::to_string(i) + ".jpg"));
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare(kArea);
  for (int i = 0; i < 3; ++i) Take(*feed, kArea);
  AddFile("/photos", "new.jpg");
  fake->Send(Added("/photos/new.jpg"));
  fake->Settle();
  // One frame was made ahead before the change came.
  EXPECT_NE(TakesUntil(*feed, "new.jpg", 2), 0);

  tree->Edit([](auto& folders) {
    folders["/photos"].push_back(FolderEntry{"album", EntryKind::Folder, false});
    folders["/photos/album"] = {File("x.jpg"), File("y.jpg")};
  });
  fake->Send(Added("/photos/album", true));
  fake->Settle();
  std::set<std::string> next;
  for (int i = 0; i < 4; ++i) next.insert(Take(*feed, kArea));
  EXPECT_TRUE(next.contains("x.jpg") && next.contains("y.jpg")) << testing::PrintToString(next);
  EXPECT_TRUE(fake->Watches("/photos/album")) << "the new folder is watched too";
}

// Removed pictures are passed over without a notice, a frame made of one
// ahead of time included; a library emptied says so, and comes back when a
// picture comes.
TEST_F(LibraryWatchTest, RemovedPicturesAreSkippedQuietly) {
  tree->folders["/photos"].push_back(FolderEntry{"old", EntryKind::Folder, false});
  tree->folders["/photos/old"] = {File("o1.jpg"), File("o2.jpg")};
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare(kArea);
  ASSERT_TRUE(feed->WaitUntilReady(kArea, 5s));
  for (const char* name : {"b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
    RemoveFile("/photos", name);
    fake->Send(Removed(fs::path("/photos") / name));
  }
  tree->Edit([](auto& folders) { folders.erase("/photos/old"); });
  fake->Send(Removed("/photos/old"));
  fake->Settle();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Take(*feed, kArea), "a.jpg") << i;

  RemoveFile("/photos", "a.jpg");
  fake->Send(Removed("/photos/a.jpg"));
  fake->Settle();
  ASSERT_TRUE(feed->WaitUntilReady(kArea, 5s));
  EXPECT_EQ(feed->TakeNext(kArea).state, FeedState::Empty);
  AddFile("/photos", "back.jpg");
  fake->Send(Added("/photos/back.jpg"));
  fake->Settle();
  EXPECT_EQ(Take(*feed, kArea), "back.jpg");
}

// A picture removed while its caption is being made (the file's date read
// after the decode) is not shown: the removal has already let go of every
// frame made of it, and the late one must not come after.
TEST_F(LibraryWatchTest, PictureRemovedWhileItsCaptionIsMadeIsNotShown) {
  tree->folders["/photos"] = {File("a.jpg"), File("b.jpg")};
  Stall captioning;
  std::string first;  // the picture whose caption is held
  caption = CaptionMode::Date;
  // Each picture's date tells it: a.jpg was made on the 1st, b.jpg on the 2nd.
  modified = [&](const fs::path& path) {
    if (first.empty()) {
      first = path.filename().string();
      captioning.Hold();
    }
    return CivilTime{2024, 1, path.filename() == "a.jpg" ? 1 : 2, 0, 0};
  };
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare(kArea);
  ASSERT_TRUE(captioning.WaitUntilEntered());
  RemoveFile("/photos", first);
  fake->Send(Removed("/photos/" + first));
  fake->Settle();
  captioning.Release();
  EXPECT_EQ(Take(*feed, kArea), first == "a.jpg" ? "2024-01-02 00:00" : "2024-01-01 00:00");
}

// A picture renamed after it was shown is not shown again in the round,
// and the kept round knows it by its new name; renamed to a name that is no
// picture's it leaves; one copied under a hidden name and then renamed
// (as copying tools do) arrives.
TEST_F(LibraryWatchTest, RenamedPicturesKeepTheirPlaceInTheRound) {
  test::TempFolder state("library-watch-rename");
  tree->folders["/photos"] = {File("a.jpg"), File("b.jpg"), File("c.jpg")};
  std::string first;
  {
    std::unique_ptr<LibraryFeed> feed = MakeFeed(state.Path());
    feed->Prepare(kArea);
    first = Take(*feed, kArea);
    RemoveFile("/photos", first);
    AddFile("/photos", "renamed-" + first);
    fake->Send(Renamed("/photos/" + first, "/photos/renamed-" + first));
    fake->Settle();
    std::set<std::string> rest{Take(*feed, kArea), Take(*feed, kArea)};
    EXPECT_FALSE(rest.contains("renamed-" + first)) << "shown twice in one round";
    EXPECT_EQ(rest.size(), 2u);
  }
  std::unique_ptr<LibraryFeed> feed = MakeFeed(state.Path(), 7);
  feed->Prepare(kArea);
  // After a restart, a new round: all three, the renamed one among them.
  std::set<std::string> round;
  for (int i = 0; i < 3; ++i) round.insert(Take(*feed, kArea));
  EXPECT_TRUE(round.contains("renamed-" + first)) << testing::PrintToString(round);

  const std::string other = *std::find_if(round.begin(), round.end(), [&](const std::string& name) {
    return name != "renamed-" + first;
  });
  RemoveFile("/photos", other);
  AddFile("/photos", other + ".bak");
  fake->Send(Renamed("/photos/" + other, "/photos/" + other + ".bak"));
  AddFile("/photos", "downloaded.jpg");
  fake->Send(Renamed("/photos/.downloaded.jpg.part", "/photos/downloaded.jpg"));
  fake->Settle();
  std::set<std::string> later;
  for (int i = 0; i < 4; ++i) later.insert(Take(*feed, kArea));
  EXPECT_FALSE(later.contains(other)) << "renamed away from the pictures";
  EXPECT_TRUE(later.contains("downloaded.jpg"));
}

// The system refused more watches (its limit reached), or dropped changes:
// the tree is looked over again, and the order follows what is there.
TEST_F(LibraryWatchTest, WithoutWatchesTheTreeIsLookedOverAgain) {
  for (const bool lostChanges : {false, true}) {
    SCOPED_TRACE(lostChanges ? "changes lost" : "no watches left");
    tree = std::make_shared<FakeTree>();
    tree->folders["/photos"] = {File("a.jpg"), File("b.jpg")};
    fake = std::make_shared<FakeWatcher>();
    fake->limit = lostChanges ? 1000 : 0;
    watcher = fake;
    rescanPause = 20ms;
    std::unique_ptr<LibraryFeed> feed = MakeFeed();
    feed->Prepare(kArea);
    Take(*feed, kArea);
    AddFile("/photos", "new.jpg");
    RemoveFile("/photos", "b.jpg");
    if (lostChanges) {
      fake->Send(FolderChange{});
      fake->Settle();
    } else {
      fake->Turns(2);
    }
    EXPECT_NE(TakesUntil(*feed, "new.jpg", 2), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(Take(*feed, kArea), "b.jpg");
  }
}

// The end of the show wakes the watch at once: nothing is left waiting.
TEST_F(LibraryWatchTest, EndingTheShowEndsTheWatchAtOnce) {
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare(kArea);
  Take(*feed, kArea);
  const auto before = std::chrono::steady_clock::now();
  feed.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, kWorkerGrace);
  EXPECT_TRUE(fake->interrupted);
  EXPECT_EQ(tree.use_count(), 1) << "both workers ended and were joined";
}

}  // namespace
}  // namespace dalvane::core
