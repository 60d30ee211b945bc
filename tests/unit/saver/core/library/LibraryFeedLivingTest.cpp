// The library's frames for photos that live: their moving photos with
// motion (and none without), and portraits in pairs, counted in the round,
// with the portrait left over at a round's end standing alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "LibraryFeedFixture.h"
#include "saver/core/library/LibraryFeed.h"
#include "saver/core/library/OrderFile.h"
#include "saver/core/library/OrderText.h"
#include "saver/core/library/PictureOrder.h"
#include "saver/core/motion/PanZoom.h"
#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

constexpr fx::Size kWide{64, 36};

// The photos of a frame by its caption: "a.jpg", or "a.jpg    |    b.jpg".
std::vector<std::string> Names(const std::string& caption) {
  std::vector<std::string> names;
  std::string rest = caption;
  for (std::size_t bar; (bar = rest.find("    |    ")) != std::string::npos; rest = rest.substr(bar + 9)) {
    names.push_back(rest.substr(0, bar));
  }
  names.push_back(rest);
  return names;
}

class LibraryFeedLivingTest : public LibraryFeedTest {
 protected:
  FeedFrame TakeFrame(LibraryFeed& feed, fx::Size area) {
    EXPECT_TRUE(feed.WaitUntilReady(area, 5s));
    return feed.TakeNext(area);
  }
};

// Motion off: frames as ever, nothing to move. Motion on: each photo comes
// with the frame, 1.15 times its place, for every fit.
TEST_F(LibraryFeedLivingTest, MovingPhotosComeWithTheFramesOnlyWithMotion) {
  for (const FitMode mode : {FitMode::Fit, FitMode::Fill, FitMode::Stretch}) {
    for (const MotionMode moving : {MotionMode::None, MotionMode::PanZoom}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << " " << static_cast<int>(moving));
      fit = mode;
      motion = moving;
      decoder.requests.clear();
      std::unique_ptr<LibraryFeed> feed = MakeFeed();
      feed->Prepare(kWide);
      const FeedFrame frame = TakeFrame(*feed, kWide);
      ASSERT_EQ(frame.state, FeedState::Ready);
      EXPECT_EQ(frame.frame.width, kWide.width);
      EXPECT_EQ(frame.frame.height, kWide.height);
      ASSERT_FALSE(decoder.requests.empty());
      EXPECT_EQ(decoder.requests[0], (PhotoRequest{kWide, mode, moving, false}));
      if (moving == MotionMode::None) {
        EXPECT_TRUE(frame.moving.empty());
        continue;
      }
      ASSERT_EQ(frame.moving.size(), 1u);
      const MovingPhoto& photo = frame.moving[0];
      EXPECT_EQ(photo.place, (fx::Rect{0, 0, kWide.width, kWide.height})) << "the photo has the area's shape";
      ASSERT_TRUE(photo.photo);
      EXPECT_GE(photo.photo->width, kWide.width * kMotionRoom);
      EXPECT_GE(photo.photo->height, kWide.height * kMotionRoom);
    }
  }
}

// Of a, b, c, d, e with b and d portraits: one frame of the two side by
// side, the three others alone, every picture once in the round; and once
// the pair is shown, the kept round holds both (looked at where the pair
// does not close the round, which starts the next).
TEST_F(LibraryFeedLivingTest, TwoPortraitsStandSideBySideAndBothCountAsShown) {
  pairs = true;
  motion = MotionMode::PanZoom;
  decoder.portraits = {"b.jpg", "d.jpg"};
  int keptLookedAt = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    test::TempFolder state("library-feed-pairs");
    std::unique_ptr<LibraryFeed> feed = MakeFeed(state.Path(), seed);
    feed->Prepare(kWide);
    std::multiset<std::string> seen;
    std::vector<std::string> pair;
    for (int i = 0; i < 4; ++i) {
      const FeedFrame frame = TakeFrame(*feed, kWide);
      ASSERT_EQ(frame.state, FeedState::Ready);
      const std::vector<std::string> names = Names(frame.caption);
      seen.insert(names.begin(), names.end());
      EXPECT_EQ(frame.moving.size(), names.size()) << frame.caption;
      if (names.size() != 2) continue;
      pair = names;
      // Each in its half, as large as a half lets a 3:4 portrait be.
      EXPECT_EQ(frame.moving[0].place, (fx::Rect{2, 0, 29, 36}));
      EXPECT_EQ(frame.moving[1].place, (fx::Rect{34, 0, 61, 36}));
      if (i == 3) continue;
      // Saves are the decoder's: wait for the pair's lines to land.
      std::optional<SavedRound> kept;
      const auto file = OrderFilePath(state.Path(), "/photos");
      for (int wait = 0; wait < 500; ++wait) {
        kept = ParseOrderText(LoadOrderFile(file), "/photos");
        if (kept && kept->shown.size() >= static_cast<std::size_t>(i + 2)) break;
        std::this_thread::sleep_for(10ms);
      }
      ASSERT_TRUE(kept);
      for (const char* name : {"b.jpg", "d.jpg"}) {
        EXPECT_EQ(std::count(kept->shown.begin(), kept->shown.end(), TextHash(name)), 1) << name;
      }
      ++keptLookedAt;
    }
    EXPECT_EQ(seen, (std::multiset<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(std::set<std::string>(pair.begin(), pair.end()), (std::set<std::string>{"b.jpg", "d.jpg"}));
  }
  EXPECT_GT(keptLookedAt, 0) << "every pair closed its round";
}

// Three portraits: a pair, and the one left at the round's end comes alone,
// made for the whole area (fitted to the area it is larger than in a
// half); the next round pairs afresh, never with the last round's, and
// does not open with the one that closed the round before.
TEST_F(LibraryFeedLivingTest, APortraitLeftAtARoundsEndStandsAlone) {
  tree->folders["/photos"] = {File("a.jpg"), File("b.jpg"), File("c.jpg")};
  pairs = true;
  decoder.portraits = {"a.jpg", "b.jpg", "c.jpg"};
  const fx::Size area{64, 48};  // 4:3, so a half is narrower than a portrait wants
  std::unique_ptr<LibraryFeed> feed = MakeFeed();
  feed->Prepare(area);
  std::vector<std::vector<std::string>> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(Names(TakeFrame(*feed, area).caption));
  ASSERT_EQ(frames[0].size(), 2u);
  ASSERT_EQ(frames[1].size(), 1u) << "the third alone";
  std::set<std::string> round(frames[0].begin(), frames[0].end());
  round.insert(frames[1][0]);
  EXPECT_EQ(round.size(), 3u);
  EXPECT_EQ(frames[2].size(), 2u) << "the next round pairs again";
  EXPECT_EQ(std::count(frames[2].begin(), frames[2].end(), frames[1][0]), 0)
      << "the one that closed the round does not open the next";
  const std::lock_guard lock(decoder.mutex);
  const auto alone = std::find_if(decoder.requests.begin(), decoder.requests.end(),
                                  [](const PhotoRequest& r) { return !r.pairPortraits; });
  EXPECT_NE(alone, decoder.requests.end()) << "the lone portrait was made again for the whole area";
}

// No pairs on a monitor that is not wider than high, nor without the setting.
TEST_F(LibraryFeedLivingTest, PairsOnlyOnALandscapeMonitor) {
  decoder.portraits = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
  for (const auto& [setting, area] : {std::pair(true, fx::Size{36, 64}), std::pair(false, kWide)}) {
    pairs = setting;
    decoder.requests.clear();
    std::unique_ptr<LibraryFeed> feed = MakeFeed();
    feed->Prepare(area);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Names(TakeFrame(*feed, area).caption).size(), 1u);
    const std::lock_guard lock(decoder.mutex);
    for (const PhotoRequest& request : decoder.requests) EXPECT_FALSE(request.pairPortraits);
  }
}

}  // namespace
}  // namespace dalvane::core
