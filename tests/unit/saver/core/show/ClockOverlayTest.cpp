// The clock over the show: its places, clear of the caption, and how the
// show keeps it: drawn after each picture, moved on at each new minute with
// the picture put back where it stood, on the primary monitor only.
#include "saver/core/show/ClockOverlay.h"

#include <gtest/gtest.h>

#include <set>

#include "saver/core/show/Captions.h"
#include "saver/core/show/ShowCycle.h"
#include "tests/unit/saver/core/FakeShow.h"
#include "tests/unit/saver/core/show/RecordingSurface.h"

namespace dalvane::core {
namespace {

const ClockText kTen{"10:41", "Monday, 4 January 2027"};

TEST(ClockOverlay, EveryPlaceIsInsideTheMonitorAndClearOfTheCaption) {
  const fx::Rect areas[] = {{0, 0, 1920, 1080}, {1920, 0, 3000, 1920}, {0, 0, 640, 480}};
  testing::RecordingSurface surface;
  for (const fx::Rect& area : areas) {
    const fx::Rect caption = PhotoCaptionBox(surface, area, std::string(300, 'w'));  // as wide as it gets
    std::set<std::pair<int, int>> places;
    for (unsigned move = 0; move < 12; ++move) {
      const ClockLayout layout = PlaceClock(surface, area, kTen, move, caption);
      EXPECT_TRUE(fx::Contains(area, layout.box)) << move;
      EXPECT_FALSE(fx::Meet(layout.box, caption)) << move;
      places.insert({layout.box.left, layout.box.top});
    }
    EXPECT_GE(places.size(), 3u) << "it moves about";
  }
  // Each new minute stands elsewhere than the last.
  const fx::Rect area{0, 0, 1920, 1080};
  for (unsigned move = 0; move < 6; ++move) {
    EXPECT_NE(PlaceClock(surface, area, kTen, move, std::nullopt).box,
              PlaceClock(surface, area, kTen, move + 1, std::nullopt).box)
        << move;
  }
}

class ClockShowTest : public ::testing::Test {
 protected:
  void Start() {
    cycle.FormCreate();
    cycle.FormShow();
    cycle.FormPaint();
  }
  // The clock's lines drawn since the last call, as (text, place).
  std::vector<testing::FakeShowWindow::Text> TakeClockTexts() {
    std::vector<testing::FakeShowWindow::Text> clock;
    for (const auto& text : window.texts) {
      if (text.text == now.time || text.text == now.date) clock.push_back(text);
    }
    window.texts.clear();
    return clock;
  }

  testing::FakeShowWindow window{{128, 48}};
  testing::FakeSettings settings;
  testing::FakePictures pictures;
  testing::FakePassword password;
  fx::SeededRandom random{1};
  ClockText now = kTen;
  ShowCycle cycle{[this] {
    ShowServices services{window, window, settings, pictures, password, random, '/'};
    services.clock = [this] { return std::optional<ClockText>(now); };
    return services;
  }()};
};

TEST_F(ClockShowTest, DrawnAfterThePictureMovedOnAtANewMinuteAndOnThePrimaryOnly) {
  window.monitors = {0, 0, {{0, 0, 64, 48}, {64, 0, 128, 48}}, 1};  // the right one is primary
  for (int k = 1; k <= 4; ++k) pictures.status["dalvane0" + std::to_string(k) + ".jpg"] = PictureStatus::Loaded;
  Start();
  EXPECT_TRUE(window.framesWanted) << "a clock needs its minutes looked at";
  const auto first = TakeClockTexts();
  ASSERT_EQ(first.size(), 4u) << "time and date, each with its shadow";
  for (const auto& text : first) EXPECT_GE(text.at.x, 64) << "on the primary monitor";
  window.screenCanvas.Clear();

  cycle.FrameDue({});  // the same minute: nothing moves
  EXPECT_TRUE(TakeClockTexts().empty());
  EXPECT_TRUE(window.screenCanvas.Copies().empty());

  now.time = "10:42";
  cycle.FrameDue({});
  ASSERT_EQ(window.screenCanvas.Copies().size(), 1u) << "the picture put back where the clock stood";
  const fx::Rect old = window.screenCanvas.Copies()[0].dst;
  EXPECT_EQ(window.screenCanvas.Copies()[0].src, old);
  const auto moved = TakeClockTexts();
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_NE(moved.back().at, first.back().at) << "elsewhere this minute";
  EXPECT_TRUE(fx::Contains(old, first.back().at));
}

TEST(ClockOff, NoClockNoFramesAndNothingDrawn) {
  testing::FakeShowWindow window{{64, 48}};
  testing::FakeSettings settings;
  testing::FakePictures pictures;
  testing::FakePassword password;
  fx::SeededRandom random{1};
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/'}};
  cycle.FormCreate();
  cycle.FormShow();
  EXPECT_FALSE(window.framesWanted);
}

}  // namespace
}  // namespace dalvane::core
