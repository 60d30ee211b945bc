// The show over several monitors on fakes: a picture of its own on each,
// monitors taking turns, transitions held to their monitor, notices on the
// primary, and monitors that come and go during the show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/unit/saver/core/FakeShow.h"
#include "saver/core/show/ShowCycle.h"

namespace dalvane::core {
namespace {

using testing::FakePassword;
using testing::FakePictures;
using testing::FakeSettings;
using testing::FakeShowWindow;
using testing::PatternCopies;
using testing::ScriptedRandom;

constexpr fx::Rect kLeft{0, 0, 64, 48};
constexpr fx::Rect kRight{64, 0, 128, 48};

// Two 4:3 monitors side by side, the left one primary.
class MonitorShowTest : public ::testing::Test {
 protected:
  MonitorShowTest() {
    window.monitors = {0, 0, {kLeft, kRight}, 0};
    for (int k = 1; k <= 4; ++k) {
      const std::string name = "dalvane0" + std::to_string(k) + ".jpg";
      pictures.status[name] = PictureStatus::Loaded;
      pictures.pixels[name] = static_cast<Pixel>(k);
    }
  }

  void Start() {
    cycle.FormCreate();
    cycle.FormShow();
  }
  // The colour of the picture loaded n-th (0: the first of the show).
  Pixel LoadedPixel(std::size_t n) const {
    const std::string& path = pictures.loads.at(n);
    return pictures.pixels.at(path.substr(path.find_last_of('/') + 1));
  }
  // The copies made onto the screen since the last call.
  std::vector<fx::CopyCall> TakeCopies() {
    std::vector<fx::CopyCall> copies = window.screenCanvas.Copies();
    window.screenCanvas.Clear();
    return copies;
  }
  static bool AllWithin(const std::vector<fx::CopyCall>& copies, int left, int right) {
    return std::all_of(copies.begin(), copies.end(),
                       [&](const fx::CopyCall& c) { return c.dst.left >= left && c.dst.right <= right; });
  }

  FakeShowWindow window{{128, 48}};
  FakeSettings settings;
  FakePictures pictures;
  FakePassword password;
  ScriptedRandom random{{}};  // every draw 0: the pattern order is known
  const PictureList order = testing::ShuffledList(ScriptedRandom({}));
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/'}};
};

TEST_F(MonitorShowTest, EachMonitorStartsWithAWholePictureOfItsOwn) {
  Start();
  ASSERT_EQ(pictures.loads.size(), 2u);
  EXPECT_NE(pictures.loads[0], pictures.loads[1]);
  // Each picture fills its own monitor, corner to corner, and no further.
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 47}}) EXPECT_EQ(window.lastUpload.At(x, y), LoadedPixel(0));
  for (const auto& [x, y] : {std::pair{64, 0}, {127, 47}}) EXPECT_EQ(window.lastUpload.At(x, y), LoadedPixel(1));

  // The first paint copies each monitor plainly, each from its own corner.
  cycle.FormPaint();
  const std::vector<fx::CopyCall> copies = TakeCopies();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].dst, kLeft);
  EXPECT_EQ(copies[0].src, kLeft);
  EXPECT_EQ(copies[1].dst, kRight);
  EXPECT_EQ(copies[1].src, kRight);
}

TEST_F(MonitorShowTest, MonitorsTakeTurnsAndEachTransitionStaysOnItsMonitor) {
  Start();
  cycle.FormPaint();
  TakeCopies();
  // Ticks serve left, right, left, right; the show's order runs on across
  // them, the closing picture included.
  const fx::Rect turns[] = {kLeft, kRight, kLeft, kRight};
  for (int tick = 0; tick < 4; ++tick) {
    const fx::Rect& monitor = turns[tick];
    window.clips.clear();
    const int closingsBefore = pictures.closings;
    cycle.TimerTick();
    const std::vector<fx::CopyCall> copies = TakeCopies();
    // A pattern's blocks, the grid's extra column and row included, on one monitor only.
    EXPECT_GT(copies.size(), 1u) << "tick " << tick;
    EXPECT_TRUE(AllWithin(copies, monitor.left, monitor.right + 1)) << "tick " << tick;
    EXPECT_EQ(window.clips, (std::vector<std::optional<fx::Rect>>{monitor, std::nullopt})) << "tick " << tick;
    const Pixel expected = tick == 2 ? FakePictures::kClosingPixel : LoadedPixel(pictures.loads.size() - 1);
    EXPECT_EQ(pictures.closings - closingsBefore, tick == 2 ? 1 : 0) << "tick " << tick;
    EXPECT_EQ(window.lastUpload.At(monitor.left + 5, 5), expected) << "tick " << tick;
  }
  EXPECT_EQ(pictures.loads.size(), 2u + 3u);
}

TEST_F(MonitorShowTest, RepaintReplaysOnlyTheMonitorsTheAreaMeets) {
  Start();
  cycle.FormPaint();
  TakeCopies();
  window.clips.clear();
  cycle.FormPaint(fx::Rect{70, 5, 80, 10});
  const std::vector<fx::CopyCall> copies = TakeCopies();
  EXPECT_GT(copies.size(), 1u);
  EXPECT_TRUE(AllWithin(copies, kRight.left, kRight.right + 1));
  // The first paint's two plain copies used up two patterns; this is the third.
  EXPECT_EQ(testing::Destinations(copies), PatternCopies(order.EffectAt(3), kRight, 5));
  // Held to what is both exposed and on the monitor, then back to the exposed area.
  EXPECT_EQ(window.clips, (std::vector<std::optional<fx::Rect>>{fx::Rect{70, 5, 80, 10}, fx::Rect{70, 5, 80, 10}}));
}

TEST_F(MonitorShowTest, NoticesStandOnThePrimaryAndAFailureBlackensOnlyItsMonitor) {
  window.monitors.primary = 1;  // the right monitor
  window.noticeLineHeight = 8;  // two lines: 16 pixels a notice
  pictures.status.clear();  // every picture is missing
  Start();
  cycle.TimerTick();
  ASSERT_EQ(window.notices.size(), 3u);
  for (const Notice& notice : window.notices) {
    const int width = window.MeasureNotice(notice.text).width;
    EXPECT_EQ(notice.at.x, kRight.left + (64 - width) / 2);
  }
  EXPECT_EQ(window.notices[0].at.y, 1);
  EXPECT_EQ(window.notices[1].at.y, 17);
  EXPECT_EQ(window.notices[2].at.y, 1);  // the third would pass the bottom
  // Show start loaded the right (primary) monitor first, then the left; the tick serves the right again.
  EXPECT_EQ(window.blackAreas, (std::vector<fx::Rect>{kRight, kLeft, kRight}));
}

TEST_F(MonitorShowTest, AMonitorAddedOrRemovedReLaysOutWithoutEndingTheShow) {
  window.screen = {64, 48};
  window.monitors = {};
  Start();
  cycle.FormPaint();
  ASSERT_EQ(testing::Destinations(TakeCopies()), (std::vector<fx::Rect>{kLeft})) << "one monitor";

  // A second monitor comes: it loads the next picture; the first keeps its own.
  window.screen = {128, 48};
  window.monitors = {0, 0, {kLeft, kRight}, 0};
  window.log.clear();
  cycle.MonitorsChanged();
  ASSERT_EQ(pictures.loads.size(), 2u);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "create frame"), 1);
  EXPECT_EQ(window.lastUpload.width, 128);
  EXPECT_EQ(window.lastUpload.At(5, 5), LoadedPixel(0));
  EXPECT_EQ(window.lastUpload.At(70, 5), LoadedPixel(1));
  // The repaint that follows copies both plainly.
  cycle.FormPaint();
  std::vector<fx::CopyCall> copies = TakeCopies();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1].dst, kRight);

  // It goes again: one monitor, nothing reloaded, and the ticks go on.
  window.screen = {64, 48};
  window.monitors = {0, 0, {kLeft}, 0};
  cycle.MonitorsChanged();
  EXPECT_EQ(pictures.loads.size(), 2u);
  cycle.FormPaint();
  copies = TakeCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].dst, kLeft);
  cycle.TimerTick();
  EXPECT_EQ(pictures.loads.size(), 3u);
  EXPECT_TRUE(AllWithin(TakeCopies(), 0, 65));
  EXPECT_FALSE(window.closed);
}

TEST_F(MonitorShowTest, TheCaptionBarIsHeldToItsMonitor) {
  settings.captionsVisible = true;
  Start();
  cycle.FormPaint();
  ASSERT_EQ(window.barCaptions.size(), 2u);
  EXPECT_EQ(window.barCaptions[0].clip, kLeft);
  EXPECT_EQ(window.barCaptions[1].clip, kRight);
  EXPECT_LE(window.barCaptions[1].bar.right, kRight.right);
}

TEST_F(MonitorShowTest, ANoticeMovesToTheNewPrimary) {
  pictures.status.clear();  // every picture is missing
  Start();
  ASSERT_TRUE(cycle.CurrentNotice().has_value());
  window.monitors = {0, 0, {kLeft, kRight}, 1};
  cycle.MonitorsChanged();
  ASSERT_TRUE(cycle.CurrentNotice().has_value());
  const int width = window.MeasureNotice(cycle.CurrentNotice()->text).width;
  EXPECT_EQ(cycle.CurrentNotice()->at.x, kRight.left + (64 - width) / 2);
  EXPECT_EQ(cycle.CurrentNotice()->at.y, 1);
}

}  // namespace
}  // namespace dalvane::core
