// The show's cycle on fakes: show start, ticks, paints, notices and closing turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/saver/core/FakeShow.h"
#include "saver/core/show/Captions.h"
#include "saver/core/show/ShowCycle.h"

namespace dalvane::core {
namespace {

using testing::FakePassword;
using testing::FakePictures;
using testing::FakeSettings;
using testing::FakeShowWindow;
using testing::PatternCopies;
using testing::ScriptedRandom;
using testing::ShuffledList;

TEST(ShowNumbers, BlockDelayFromSpeed) {
  EXPECT_EQ(BlockDelayForSpeed(3), 29800);
  EXPECT_EQ(BlockDelayForSpeed(150), 15100);
  EXPECT_EQ(BlockDelayForSpeed(300), 100);
}

class ShowCycleTest : public ::testing::Test {
 protected:
  explicit ShowCycleTest(fx::Size screen = {64, 48}, bool eightBit = false) : window(screen, eightBit) {}

  void Start() {
    cycle.FormCreate();
    cycle.FormShow();
  }
  // Copies the transition made onto the screen since the last call.
  std::size_t TakeCopies() {
    const std::size_t copies = window.screenCanvas.Copies().size();
    window.screenCanvas.Clear();
    return copies;
  }
  bool LastPaintWasPlain() {
    const auto& copies = window.screenCanvas.Copies();
    const bool plain = copies.size() == 1 && copies[0].dst == fx::Rect{0, 0, window.screen.width, window.screen.height};
    window.screenCanvas.Clear();
    return plain;
  }
  // Whether the paint since the last call used the pattern at this place
  // of the show's order.
  bool LastPaintUsedPatternAt(int position) {
    const std::vector<fx::Rect> copies = testing::Destinations(window.screenCanvas.Copies());
    window.screenCanvas.Clear();
    const fx::Rect screen{0, 0, window.screen.width, window.screen.height};
    return copies == PatternCopies(order.EffectAt(position), screen, BlockSizeForScreen(window.screen));
  }

  FakeShowWindow window;
  FakeSettings settings;
  FakePictures pictures;
  FakePassword password;
  // Every draw 0: the show's orders are known (order, below).
  ScriptedRandom random{{}};
  const PictureList order = ShuffledList(ScriptedRandom({}));
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/'}};
};

void AllPicturesPresent(FakePictures& pictures) {
  for (int k = 1; k <= 4; ++k) pictures.status["dalvane0" + std::to_string(k) + ".jpg"] = PictureStatus::Loaded;
}

TEST_F(ShowCycleTest, ShowStartReadsTheSettingsAndLoadsTheFirstPicture) {
  AllPicturesPresent(pictures);
  settings.delay = 3;
  settings.speed = 150;
  settings.imageDir = "/my pics/";
  Start();
  EXPECT_EQ(window.timerInterval, 3000);
  EXPECT_TRUE(window.timerOn);
  EXPECT_EQ(window.cursorCount, -1);
  // The separator is appended even after one that is already there.
  ASSERT_EQ(pictures.loads.size(), 1u);
  EXPECT_EQ(pictures.loads[0], "/my pics//" + order.Name(1));
  EXPECT_EQ(window.uploads, 1);
  EXPECT_EQ(window.lastUpload.At(10, 10), FakePictures::kPicturePixel);
  cycle.FormPaint();
  EXPECT_TRUE(LastPaintWasPlain());
  // The next tick takes the next picture of the order.
  cycle.TimerTick();
  ASSERT_EQ(pictures.loads.size(), 2u);
  EXPECT_EQ(pictures.loads[1], "/my pics//" + order.Name(2));
}

// Speed is read once, at show start: the transitions are paced by its block
// delay even when the dialog's value changes while the show runs.
TEST_F(ShowCycleTest, SpeedIsReadAtShowStartAndPacesEveryTransition) {
  AllPicturesPresent(pictures);
  settings.speed = 150;
  Start();
  cycle.FormPaint();
  settings.speed = 3;
  const fx::PaceTime before = window.queue.Clock().Now();
  cycle.TimerTick();
  const fx::PaceTime paced = window.queue.Clock().Now() - before;

  // The same pattern on its own at the block delay of speed 150.
  fx::MemoryCanvas source(64, 48);
  fx::RecordingCanvas target({0, 0, 64, 48});
  fx::QuietEventQueue queue;
  ScriptedRandom zeros({});
  fx::RunEffect(static_cast<std::uint8_t>(order.EffectAt(2)), source, target, BlockSizeForScreen({64, 48}),
                static_cast<std::int16_t>(BlockDelayForSpeed(150)), 0, 0, queue, zeros,
                fx::PaceScale{fx::kXgaGridBlocks});
  EXPECT_GT(paced.count(), 0);
  EXPECT_EQ(paced, queue.Clock().Now());
}

// A show on a screen of its own size, for comparing screens.
class ShowOnScreen final : public ShowCycleTest {
 public:
  explicit ShowOnScreen(fx::Size screen) : ShowCycleTest(screen) {}
  void TestBody() override {}

  // How long the first transition (the paint after the first tick) lasts.
  fx::PaceTime FirstTransition(int speed) {
    AllPicturesPresent(pictures);
    settings.speed = speed;
    Start();
    cycle.FormPaint();
    const fx::PaceTime before = window.queue.Clock().Now();
    cycle.TimerTick();
    return window.queue.Clock().Now() - before;
  }
};

// At a given Speed a transition lasts on every screen what it lasts on the
// 1024 x 768 screen the speeds were set for (the pattern's own shape on
// another grid moves it by a few of its steps at most); unscaled, a 1080p
// screen took 2.6 times as long.
TEST(ShowTransitionLength, IsOnEveryScreenWhatItIsAt1024x768) {
  for (const int speed : {3, 150, 300}) {
    const double xga = std::chrono::duration<double>(ShowOnScreen({1024, 768}).FirstTransition(speed)).count();
    ASSERT_GT(xga, 0);
    for (const fx::Size screen : {fx::Size{1920, 1080}, fx::Size{3840, 2160}, fx::Size{1280, 1024}, fx::Size{800, 600}}) {
      const double seconds = std::chrono::duration<double>(ShowOnScreen(screen).FirstTransition(speed)).count();
      EXPECT_NEAR(seconds, xga, xga * 0.02) << screen.width << "x" << screen.height << " speed " << speed;
    }
  }
}

TEST_F(ShowCycleTest, FirstPaintIsPlainThenThePatternsFollowTheOrder) {
  AllPicturesPresent(pictures);
  Start();
  cycle.FormPaint();
  // The plain copy uses up the order's first pattern.
  EXPECT_TRUE(LastPaintWasPlain());
  cycle.TimerTick();
  EXPECT_TRUE(LastPaintUsedPatternAt(2));
  cycle.TimerTick();
  EXPECT_TRUE(LastPaintUsedPatternAt(3));
}

TEST_F(ShowCycleTest, TimerIsOffForTheWholePaint) {
  AllPicturesPresent(pictures);
  Start();
  window.log.clear();
  cycle.TimerTick();
  const std::vector<std::string> expected = {"timer off", "transition", "timer on"};
  std::vector<std::string> timerAndTransition;
  std::copy_if(window.log.begin(), window.log.end(), std::back_inserter(timerAndTransition),
               [](const std::string& entry) { return entry.rfind("timer", 0) == 0 || entry == "transition"; });
  ASSERT_GE(timerAndTransition.size(), 3u);
  EXPECT_EQ(timerAndTransition.front(), "timer off");
  EXPECT_EQ(timerAndTransition.back(), "timer on");
  EXPECT_EQ(std::count(timerAndTransition.begin(), timerAndTransition.end(), "timer on"), 1);
}

TEST_F(ShowCycleTest, ClosingPictureFallsOnEveryFifthTick) {
  AllPicturesPresent(pictures);
  Start();
  std::vector<int> closingTicks;
  for (int tick = 1; tick <= 14; ++tick) {
    const int before = pictures.closings;
    cycle.TimerTick();
    if (pictures.closings != before) closingTicks.push_back(tick);
  }
  EXPECT_EQ(closingTicks, (std::vector<int>{4, 9, 14}));
  // Show start plus ticks 1-3, 5-8 and 10-13 load list pictures.
  EXPECT_EQ(pictures.loads.size(), 1u + 3u + 4u + 4u);
  EXPECT_EQ(window.lastUpload.At(0, 0), FakePictures::kClosingPixel);
}

TEST_F(ShowCycleTest, TransitionsOffGivesPlainCopiesButUsesUpPatterns) {
  AllPicturesPresent(pictures);
  settings.transitions = false;
  Start();
  cycle.FormPaint();
  EXPECT_TRUE(LastPaintWasPlain());
  for (int tick = 1; tick <= 5; ++tick) {
    cycle.TimerTick();
    EXPECT_TRUE(LastPaintWasPlain()) << "tick " << tick;
  }
  // A repaint the system asks for between two ticks still takes its pattern
  // from the order, where the six plain paints have left it.
  cycle.FormPaint();
  EXPECT_TRUE(LastPaintUsedPatternAt(7));
}

TEST_F(ShowCycleTest, MissingPicturesWalkTheNoticeDownTheScreen) {
  window.noticeLineHeight = 8;  // two lines: 16 pixels a notice on a 48-pixel screen
  settings.imageDir = "/nowhere";
  Start();
  cycle.TimerTick();
  cycle.TimerTick();
  cycle.TimerTick();
  ASSERT_EQ(window.notices.size(), 4u);
  std::vector<int> tops;
  for (const auto& notice : window.notices) tops.push_back(notice.at.y);
  // The third would end at 49, one past the bottom: back to the top.
  EXPECT_EQ(tops, (std::vector<int>{1, 17, 1, 17}));
  const std::string& text = window.notices[0].text;
  EXPECT_EQ(text.substr(0, 22), "File    /nowhere/dalva");
  EXPECT_NE(text.find(".jpg    cannot be found.\rYou need to reinstall Dalvane Screensaver."), std::string::npos);
  EXPECT_EQ(window.screenCanvas.Copies().size(), 0u);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "fill black"), 4);
}

TEST_F(ShowCycleTest, DamagedPictureIsReportedAndTheNextGoodOneHidesTheNotice) {
  AllPicturesPresent(pictures);
  pictures.status["dalvane02.jpg"] = PictureStatus::Damaged;
  Start();
  for (int tick = 0; tick < 4 && window.notices.empty(); ++tick) cycle.TimerTick();
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_NE(window.notices[0].text.find("dalvane02.jpg    is damaged.\r"), std::string::npos);
  EXPECT_TRUE(cycle.CurrentNotice().has_value());
  // Skip ahead to a good list picture: it hides the notice.
  while (cycle.CurrentNotice().has_value() && pictures.loads.size() < 10) cycle.TimerTick();
  EXPECT_FALSE(cycle.CurrentNotice().has_value());
}

TEST_F(ShowCycleTest, RepaintReplaysTheFrameWithTheNextPattern) {
  AllPicturesPresent(pictures);
  Start();
  cycle.FormPaint();
  TakeCopies();
  cycle.FormPaint();
  EXPECT_TRUE(LastPaintUsedPatternAt(2));
  EXPECT_EQ(pictures.loads.size(), 1u);
}

// Memory refused while a picture is read, decoded or stretched is a picture
// too large: the list's notice for a damaged picture, and the show goes on.
TEST_F(ShowCycleTest, MemoryRefusedForAPictureIsADamagedPicture) {
  AllPicturesPresent(pictures);
  pictures.refuseMemoryFor.insert(order.Name(2));
  pictures.refuseMemoryForClosing = true;
  Start();
  cycle.TimerTick();
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0].text, PictureNotice("/pics/" + order.Name(2), kReasonDamaged));
  EXPECT_EQ(TakeCopies(), 0u);
  cycle.TimerTick();  // the next picture takes the notice's place
  EXPECT_FALSE(cycle.CurrentNotice().has_value());
  EXPECT_GT(TakeCopies(), 0u);
  cycle.TimerTick();
  cycle.TimerTick();  // the closing picture, refused: its monitor black
  EXPECT_EQ(pictures.closings, 1);
  EXPECT_EQ(window.lastUpload.At(5, 5) & 0xFFFFFFu, 0u);
  EXPECT_FALSE(window.closed);
}

// A frame the size of the screen that memory is refused for leaves the show
// black under a notice; it runs on (a password lock with it), and a screen
// it can make a frame for brings the pictures back.
TEST_F(ShowCycleTest, MemoryRefusedForTheFrameLeavesTheShowRunningUnderANotice) {
  AllPicturesPresent(pictures);
  window.screen = {1 << 23, 1 << 23};  // 256 TiB of frame: more than any address space holds
  Start();
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0].text, kNoRoomForFrameNotice);
  EXPECT_TRUE(pictures.loads.empty());
  EXPECT_FALSE(cycle.HasFrame());
  cycle.TimerTick();  // tried again and refused again: the notice stays as it is
  EXPECT_EQ(window.notices.size(), 1u);
  EXPECT_TRUE(window.timerOn);

  window.screen = {64, 48};
  cycle.MonitorsChanged();
  EXPECT_EQ(pictures.loads.size(), 1u);
  EXPECT_EQ(window.lastUpload.At(5, 5), FakePictures::kPicturePixel);
  EXPECT_FALSE(cycle.CurrentNotice().has_value());
  cycle.FormPaint();
  EXPECT_TRUE(LastPaintWasPlain());
}

// Rules of the cycle that no other test pins: each row sets up its case on
// a fresh show and checks its one rule. Every draw of the generator is 0, so
// the order of pictures and patterns is known (`order`).
struct CycleRule {
  const char* name;
  fx::Size screen;
  std::function<void(class ShowCycleRuleTest&)> check;
};

// gtest names a row by its rule.
void PrintTo(const CycleRule& rule, std::ostream* out) { *out << rule.name; }

class ShowCycleRuleTest : public ShowCycleTest, public ::testing::WithParamInterface<CycleRule> {
 protected:
  ShowCycleRuleTest() : ShowCycleTest(GetParam().screen) {}

 public:
  static std::vector<CycleRule> Rules();
};

std::vector<CycleRule> ShowCycleRuleTest::Rules() {
  return {
      {"ClosingPictureLeavesTheNoticeStanding", {64, 48},
       [](ShowCycleRuleTest& t) {
         AllPicturesPresent(t.pictures);
         t.pictures.status.erase(t.order.Name(4));
         t.Start();
         for (int tick = 1; tick <= 3; ++tick) t.cycle.TimerTick();
         ASSERT_TRUE(t.cycle.CurrentNotice().has_value());
         t.cycle.TimerTick();  // the closing picture
         ASSERT_EQ(t.pictures.closings, 1);
         EXPECT_TRUE(t.cycle.CurrentNotice().has_value());
       }},
      {"PaintThatDrawsNothingUsesUpItsPattern", {64, 48},
       [](ShowCycleRuleTest& t) {
         AllPicturesPresent(t.pictures);
         t.pictures.status.erase(t.order.Name(2));
         t.Start();
         t.cycle.FormPaint();  // pattern 1, plain
         t.TakeCopies();
         t.cycle.TimerTick();  // the second picture is missing: nothing painted
         t.cycle.FormPaint();  // a repaint of nothing: pattern 2 goes unseen
         EXPECT_EQ(t.TakeCopies(), 0u);
         t.cycle.TimerTick();
         EXPECT_TRUE(t.LastPaintUsedPatternAt(3));
       }},
      {"AfterAFailedFirstPictureTheNextGoodOneComesWithAPattern", {64, 48},
       [](ShowCycleRuleTest& t) {
         AllPicturesPresent(t.pictures);
         t.pictures.status.erase(t.order.Name(1));
         t.Start();
         t.cycle.FormPaint();  // the first paint, plain, draws nothing
         EXPECT_EQ(t.TakeCopies(), 0u);
         t.cycle.TimerTick();
         EXPECT_TRUE(t.LastPaintUsedPatternAt(2));
       }},
      {"EachShowStartsItsNoticesAtTheTop", {64, 200},
       [](ShowCycleRuleTest& t) {
         t.window.noticeLineHeight = 8;  // 16 pixels a notice
         t.settings.imageDir = "/nowhere";
         t.Start();
         t.cycle.TimerTick();
         ASSERT_EQ(t.window.notices.back().at.y, 17);
         t.cycle.FormClose();
         t.cycle.FormHide();
         t.window.notices.clear();
         t.cycle.FormShow();
         ASSERT_FALSE(t.window.notices.empty());
         EXPECT_EQ(t.window.notices.front().at.y, 1);
       }},
      {"NoticeEndingOnTheBottomEdgeStaysWhereItIs", {64, 49},
       [](ShowCycleRuleTest& t) {
         t.window.noticeLineHeight = 8;  // 16 pixels a notice: the third ends at 33 + 16 = 49
         t.settings.imageDir = "/nowhere";
         t.Start();
         t.cycle.TimerTick();
         t.cycle.TimerTick();
         t.cycle.TimerTick();
         std::vector<int> tops;
         for (const Notice& notice : t.window.notices) tops.push_back(notice.at.y);
         EXPECT_EQ(tops, (std::vector<int>{1, 17, 33, 1}));
       }},
      {"FailedTickLeavesTheTimerAlone", {64, 48},
       [](ShowCycleRuleTest& t) {
         AllPicturesPresent(t.pictures);
         t.pictures.status.erase(t.order.Name(2));
         t.Start();
         t.cycle.FormPaint();
         t.window.log.clear();
         t.cycle.TimerTick();  // missing: a notice, no paint
         ASSERT_FALSE(t.window.notices.empty());
         EXPECT_EQ(std::count_if(t.window.log.begin(), t.window.log.end(),
                                 [](const std::string& entry) { return entry.rfind("timer", 0) == 0; }),
                   0);
         EXPECT_TRUE(t.window.timerOn);
       }},
  };
}

TEST_P(ShowCycleRuleTest, Holds) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(Rules, ShowCycleRuleTest, ::testing::ValuesIn(ShowCycleRuleTest::Rules()),
                         [](const ::testing::TestParamInfo<CycleRule>& info) { return std::string(info.param.name); });

class LowColourShowTest : public ShowCycleTest {
 protected:
  LowColourShowTest() : ShowCycleTest({64, 48}, true) {}
};

TEST_F(LowColourShowTest, NoPictureIsReadAndTheMessageWalksDown) {
  AllPicturesPresent(pictures);
  window.noticeLineHeight = 4;  // three lines: 12 pixels
  Start();
  cycle.FormPaint();
  cycle.TimerTick();
  cycle.TimerTick();
  EXPECT_TRUE(pictures.loads.empty());
  ASSERT_EQ(window.notices.size(), 3u);
  EXPECT_EQ(window.notices[0].text,
            "Your system is running in 256 Colors.\rThis screensaver requires at least 16 bit High Color or "
            "better.\rPlease make changes from the Display Properties Settings tab.");
  EXPECT_EQ(window.notices[1].at.y, 13);
  EXPECT_EQ(window.notices[2].at.y, 25);
  EXPECT_EQ(window.screenCanvas.Copies().size(), 0u);
  // The closing picture's tick changes nothing on the screen.
  cycle.TimerTick();
  cycle.TimerTick();
  EXPECT_EQ(window.notices.size(), 4u);
  EXPECT_EQ(window.screenCanvas.Copies().size(), 0u);
}

}  // namespace
}  // namespace dalvane::core
