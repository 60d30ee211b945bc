// The library's workers on fakes: a tree in memory and a decoder that the
// test holds and releases. The show's timer stands in for the clock.
#include "saver/core/library/LibraryFeed.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>

#include "LibraryFeedFixture.h"
#include "saver/core/library/OrderFile.h"
#include "saver/core/library/OrderText.h"
#include "saver/core/library/PictureOrder.h"
#include "tests/unit/saver/core/Fixtures.h"
#include "saver/core/show/ShowCycle.h"
#include "tests/unit/saver/core/FakeShow.h"

namespace dalvane::core {
namespace {

TEST_F(LibraryFeedTest, TickTakesAFramePreparedOnAnotherThread) {
  testing::FakeShowWindow window{{64, 48}};
  testing::FakeSettings settings;
  testing::FakePictures pictures;
  testing::FakePassword password;
  fx::SeededRandom random{1};
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/'}};
  decoder.SetOpen(false);
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  cycle.FormCreate();
  cycle.SetFeed(feed.get());
  cycle.FormShow();
  cycle.TimerTick();  // the clock: the timer fires, nothing is ready yet
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);
  EXPECT_EQ(window.uploads, 1) << "only the black start";

  decoder.SetOpen(true);
  ASSERT_TRUE(feed->WaitUntilReady({64, 48}, 5s));
  cycle.TimerTick();
  EXPECT_EQ(window.uploads, 2);
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
  ASSERT_TRUE(feed->WaitUntilReady({64, 48}, 5s)) << "the next is prepared during the delay";
  cycle.TimerTick();
  EXPECT_EQ(window.uploads, 3);
  const std::lock_guard lock(decoder.mutex);
  EXPECT_FALSE(decoder.threads.contains(std::this_thread::get_id())) << "a decode ran on the GUI thread";
}

TEST_F(LibraryFeedTest, EndingMidDecodeStopsTheDecodeAndReturnsAtOnce) {
  decoder.runUntilCancelled = true;
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare({64, 48});
  {
    std::unique_lock lock(decoder.mutex);
    ASSERT_TRUE(decoder.changed.wait_for(lock, 5s, [&] { return decoder.started > 0; }));
  }
  const auto before = std::chrono::steady_clock::now();
  feed.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_TRUE(decoder.sawCancel);
}

// The walk held in a folder's listing, or the decoder in a picture's read:
// neither can see the stop flag until the system lets go (75 s and more
// with a stalled network folder). The show's end does not wait for them;
// they end alone once let go, and leave nothing behind.
TEST_F(LibraryFeedTest, EndingWhileAWorkerIsHeldInTheFileSystemDoesNotWaitForIt) {
  for (const bool inTheWalk : {true, false}) {
    SCOPED_TRACE(inTheWalk ? "held in the walk" : "held in a read");
    auto stalling = std::make_shared<StallingTree>();
    stalling->folders["/photos"] = {File("a.jpg")};
    if (inTheWalk) {
      // Its first picture is found before the walk reaches the stalled folder.
      stalling->folders["/photos"].push_back(FolderEntry{"slow", EntryKind::Folder, false});
      stalling->folders["/photos/slow"] = {File("b.jpg")};
      stalling->stalledFolder = "/photos/slow";
    }
    decoder.stall = inTheWalk ? nullptr : &stalling->stall;
    decoder.stalledPicture = inTheWalk ? "" : "a.jpg";
    tree = stalling;
    std::unique_ptr<LibraryFeed> feed = MakeFeed();
    feed->Prepare({64, 48});
    ASSERT_TRUE(stalling->stall.WaitUntilEntered());
    const auto before = std::chrono::steady_clock::now();
    std::thread letGo([&] {
      std::this_thread::sleep_for(1500ms);  // far beyond any grace
      stalling->stall.Release();
    });
    feed.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    letGo.join();
    // Only the test holds the tree once the held worker has ended.
    for (int i = 0; i < 500 && stalling.use_count() > 2; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(stalling.use_count(), 2) << "the worker let go of the work";
    tree.reset();
    decoder.stall = nullptr;
  }
}

TEST_F(LibraryFeedTest, EachConsumerGetsItsOwnSizeFromOneOrder) {
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  const fx::Size left{64, 48}, right{40, 30};
  feed->Prepare(left);
  feed->Prepare(right);
  std::set<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    seen.insert(Take(*feed, left));
    seen.insert(Take(*feed, right));
  }
  seen.insert(Take(*feed, left));
  EXPECT_EQ(seen, (std::set<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}))
      << "five frames, five pictures: no repeat across the consumers";
}

TEST_F(LibraryFeedTest, AConsumerAddedWhileTheDecoderIdlesIsServedWithoutATake) {
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare({64, 48});
  ASSERT_TRUE(feed->WaitUntilReady({64, 48}, 5s));
  // Time for the walk of five files to end: nothing else would wake the decoder.
  std::this_thread::sleep_for(50ms);
  feed->Prepare({40, 30});  // a monitor comes
  EXPECT_TRUE(feed->WaitUntilReady({40, 30}, 2s));
}

TEST_F(LibraryFeedTest, AReleasedSizeIsNoLongerMade) {
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  const fx::Size left{64, 48}, gone{40, 30};
  feed->Prepare(left);
  feed->Prepare(gone);
  ASSERT_TRUE(feed->WaitUntilReady(left, 5s));
  ASSERT_TRUE(feed->WaitUntilReady(gone, 5s));
  std::size_t before = 0;
  {
    const std::lock_guard lock(decoder.mutex);
    before = decoder.sizes.size();
  }
  feed->Release(gone);  // its monitor went
  for (int i = 0; i < 3; ++i) EXPECT_NE(Take(*feed, left), "(timed out)");
  ASSERT_TRUE(feed->WaitUntilReady(left, 5s));
  const std::lock_guard lock(decoder.mutex);
  ASSERT_GT(decoder.sizes.size(), before);
  for (std::size_t k = before; k < decoder.sizes.size(); ++k) EXPECT_EQ(decoder.sizes[k], left) << "decode " << k;
}

TEST_F(LibraryFeedTest, RoundGoesOnAfterARestart) {
  namespace fs = std::filesystem;
  const fs::path state = fs::temp_directory_path() / "dalvane-library-feed-state";
  fs::remove_all(state);
  std::set<std::string> first;
  {
    std::unique_ptr<LibraryFeed> feed = MakeFeed(state);
    feed->Prepare({64, 48});
    for (int i = 0; i < 3; ++i) first.insert(Take(*feed, {64, 48}));
    // One more is prepared ahead and never shown: it must not count.
    ASSERT_TRUE(feed->WaitUntilReady({64, 48}, 5s));
  }
  std::unique_ptr<LibraryFeed> feed = MakeFeed(state);
  feed->Prepare({64, 48});
  std::set<std::string> rest{Take(*feed, {64, 48}), Take(*feed, {64, 48})};
  feed.reset();  // its worker saves the round after each picture
  fs::remove_all(state);
  std::set<std::string> all = first;
  all.insert(rest.begin(), rest.end());
  EXPECT_EQ(all.size(), 5u) << "the two after the restart are the two not shown before it";
}

// The show stopped on a round's last picture: after the restart the
// pictures the round ended with still keep away from the next one's start
// (of five pictures, the new round opens with neither of the last two).
TEST_F(LibraryFeedTest, TheLastPicturesOfARoundKeepAwayAcrossARestart) {
  const fx::Size area{64, 48};
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    test::TempFolder state("library-feed-boundary");
    std::vector<std::string> shown;
    {
      std::unique_ptr<LibraryFeed> feed = MakeFeed(state.Path(), seed);
      feed->Prepare(area);
      for (int i = 0; i < 5; ++i) shown.push_back(Take(*feed, area));
    }
    std::unique_ptr<LibraryFeed> feed = MakeFeed(state.Path(), seed + 100);
    feed->Prepare(area);
    for (int i = 0; i < 2; ++i) shown.push_back(Take(*feed, area));
    ASSERT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 5).size(), 5u);
    EXPECT_NE(shown[5], shown[3]) << "seed " << seed;
    EXPECT_NE(shown[5], shown[4]) << "seed " << seed;
    EXPECT_NE(shown[6], shown[4]) << "seed " << seed;
  }
}

// The kept round grows by a line for each picture shown; it is not written
// anew each time (which cost a whole round per picture), and once the scan
// has ended it drops pictures that have gone from the folder.
TEST_F(LibraryFeedTest, KeptRoundGrowsByALinePerPictureAndDropsGonePictures) {
  namespace fs = std::filesystem;
  test::TempFolder state("library-feed-kept");
  const fs::path file = OrderFilePath(state.Path(), "/photos");
  const std::vector<std::uint64_t> before{TextHash("gone.jpg"), TextHash("a.jpg"), TextHash("also gone.jpg")};
  ASSERT_TRUE(SaveOrderFile(file, FormatOrderText("/photos", 3, before)));
  std::unique_ptr<LibraryFeed> feed = MakeFeed(state.Path());
  feed->Prepare({64, 48});
  const std::string first = Take(*feed, {64, 48});
  ASSERT_TRUE(feed->WaitUntilReady({64, 48}, 5s));
  const auto saved = [&] { return ParseOrderText(LoadOrderFile(file), "/photos").value_or(SavedRound{}); };
  // Saves are the decoder's: wait for the first one to land.
  for (int i = 0; i < 500 && saved().shown.size() < 2; ++i) std::this_thread::sleep_for(10ms);
  const SavedRound once = saved();
  EXPECT_EQ(once.round, 3u);
  EXPECT_EQ(std::set<std::uint64_t>(once.shown.begin(), once.shown.end()),
            (std::set<std::uint64_t>{TextHash("a.jpg"), TextHash(first)}))
      << "the gone pictures dropped once the scan has ended";

#ifndef _WIN32
  // Windows has no inode to tell an added-to file from a replaced one.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  const ino_t inode = info.st_ino;
#endif
  std::vector<std::uint64_t> expected = once.shown;
  for (int i = 0; i < 2; ++i) expected.push_back(TextHash(Take(*feed, {64, 48})));
  feed.reset();
  EXPECT_EQ(saved().shown, expected) << "two lines added, nothing else";
#ifndef _WIN32
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_ino, inode) << "added to, not replaced";
#endif
}

// Two shows of one library at once (two displays, say): what each has
// shown adds up in the kept round; neither overwrites the other's.
TEST_F(LibraryFeedTest, TwoShowsOfOneLibraryKeepBothTheirPictures) {
  test::TempFolder state("library-feed-two");
  tree->folders["/photos"].clear();
  std::set<std::string> all;
  for (int i = 0; i < 12; ++i) {
    all.insert("p" + std::to_string(i) + ".jpg");
    tree->folders["/photos"].push_back(File("p" + std::to_string(i) + ".jpg"));
  }
  std::set<std::string> shown;
  {
    std::unique_ptr<LibraryFeed> one = MakeFeed(state.Path(), 1);
    std::unique_ptr<LibraryFeed> two = MakeFeed(state.Path(), 2);
    one->Prepare({64, 48});
    two->Prepare({64, 48});
    ASSERT_TRUE(one->WaitUntilReady({64, 48}, 5s));
    ASSERT_TRUE(two->WaitUntilReady({64, 48}, 5s));
    for (int i = 0; i < 2; ++i) shown.insert(Take(*one, {64, 48}));
    for (int i = 0; i < 3; ++i) shown.insert(Take(*two, {64, 48}));
    shown.insert(Take(*one, {64, 48}));
    two.reset();
    one.reset();  // the last to save
  }
  std::unique_ptr<LibraryFeed> after = MakeFeed(state.Path(), 3);
  after->Prepare({64, 48});
  std::set<std::string> rest;
  for (std::size_t i = 0; i < all.size() - shown.size(); ++i) rest.insert(Take(*after, {64, 48}));
  std::set<std::string> expected;
  std::set_difference(all.begin(), all.end(), shown.begin(), shown.end(), std::inserter(expected, expected.end()));
  EXPECT_EQ(rest, expected) << "after a restart only the pictures neither show has shown";
}

TEST_F(LibraryFeedTest, DamagedPicturesArePassedOverQuietly) {
  decoder.damaged = {"b.jpg", "d.jpg"};
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare({64, 48});
  std::set<std::string> seen;
  for (int i = 0; i < 6; ++i) seen.insert(Take(*feed, {64, 48}));
  EXPECT_EQ(seen, (std::set<std::string>{"a.jpg", "c.jpg", "e.jpg"}));
}

TEST_F(LibraryFeedTest, MemoryRefusedForOnePictureOnlyPassesItOver) {
  decoder.outOfMemory = {"b.jpg", "d.jpg"};
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare({64, 48});
  std::set<std::string> seen;
  for (int i = 0; i < 6; ++i) seen.insert(Take(*feed, {64, 48}));
  EXPECT_EQ(seen, (std::set<std::string>{"a.jpg", "c.jpg", "e.jpg"}));
}

// Failures that run on from the end of one round into the next are more
// than the library holds, yet each round had its good picture.
TEST_F(LibraryFeedTest, AsManyDamagedAsGoodIsNeverEmpty) {
  tree->folders["/photos"] = {File("good.jpg"), File("bad1.jpg"), File("bad2.jpg")};
  decoder.damaged = {"bad1.jpg", "bad2.jpg"};
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    std::unique_ptr<LibraryFeed> feed = MakeFeed(std::nullopt, seed);
    feed->Prepare({64, 48});
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Take(*feed, {64, 48}), "good.jpg") << "seed " << seed << ", picture " << i;
  }
}

TEST_F(LibraryFeedTest, NothingShowableMakesTheFeedEmpty) {
  for (const bool noFiles : {true, false}) {
    if (noFiles) tree->folders["/photos"] = {File("notes.txt")};
    else decoder.damaged = {"a.jpg", "b.jpg"};
    if (!noFiles) tree->folders["/photos"] = {File("a.jpg"), File("b.jpg")};
    std::unique_ptr<LibraryFeed> feed = MakeFeed();
    feed->Prepare({64, 48});
    EXPECT_EQ(Take(*feed, {64, 48}), "(empty)") << (noFiles ? "no pictures" : "all damaged");
    EXPECT_EQ(feed->TakeNext({64, 48}).state, FeedState::Empty);
  }
}

}  // namespace
}  // namespace dalvane::core
