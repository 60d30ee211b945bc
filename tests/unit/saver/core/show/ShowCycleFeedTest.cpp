// The show cycle fed by the photo library: a scripted feed in place of the
// workers, and the window's timer as the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "tests/unit/saver/core/FakeShow.h"
#include "saver/core/show/Captions.h"
#include "saver/core/show/ShowCycle.h"

namespace dalvane::core {
namespace {

using testing::FakePassword;
using testing::FakePictures;
using testing::FakeSettings;
using testing::FakeShowWindow;

// Fills a scripted frame unless pixelByWidth names another colour for the width asked. Reading one
// pixel of the last upload then tells a photo from black.
constexpr Pixel kPhotoPixel = MakePixel(10, 120, 230);

// Each TakeNext uses up one entry of the script, whichever size asks, so a script lists the
// answers in the order the cycle asks for them. Once it has run out, a default frame without a
// picture is returned. Every request is recorded, including those that get no picture.
class ScriptedFeed final : public PictureFeed {
 public:
  void Prepare(fx::Size area) override { prepared.push_back(area); }
  FeedFrame TakeNext(fx::Size area) override {
    ++takes;
    asked.push_back(area);
    if (script.empty()) return {};
    const FeedState state = script.front();
    script.pop_front();
    if (state != FeedState::Ready) return {state, {}, {}};
    const fx::Size size = frameSize.value_or(area);
    // Looked up by the width asked for, not by frameSize, so the colour tells which monitor the
    // frame was meant for.
    const auto pixel = pixelByWidth.find(area.width);
    return {state, Image(size.width, size.height, pixel == pixelByWidth.end() ? kPhotoPixel : pixel->second),
            caption};
  }
  void Release(fx::Size area) override { released.push_back(area); }
  std::string Folder() const override { return "/home/me/Photos"; }

  std::deque<FeedState> script;
  std::vector<fx::Size> prepared;
  std::vector<fx::Size> asked;            // the sizes taken, in turn
  std::vector<fx::Size> released;
  std::map<int, Pixel> pixelByWidth;  // a consumer's frames by its width, if not kPhotoPixel
  std::optional<fx::Size> frameSize;  // frames of another size than asked
  std::string caption = "IMG_0001.jpg";
  int takes = 0;
};

class ShowCycleFeedTest : public ::testing::Test {
 protected:
  // The script and the feed must be in place before FormShow, which already takes from the feed:
  // one entry with a single monitor, and one for each of two. The entries left over go to the
  // ticks.
  void Start(std::initializer_list<FeedState> script) {
    feed.script = script;
    cycle.FormCreate();
    cycle.SetFeed(&feed);
    cycle.FormShow();
  }
  // Clears the record as it counts, so each call tells of the copies since the last one. One copy
  // means a plain paint, several mean a pattern's blocks.
  std::size_t TakeCopies() {
    const std::size_t copies = window.screenCanvas.Copies().size();
    window.screenCanvas.Clear();
    return copies;
  }

  FakeShowWindow window{{64, 48}};
  FakeSettings settings;
  FakePictures pictures;
  FakePassword password;
  fx::SeededRandom random{1};
  ScriptedFeed feed;
  // Declared last because it is built from the members above: members are constructed in the order
  // of their declaration and destroyed in reverse, so the fakes outlive the cycle.
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/'}};
};

TEST_F(ShowCycleFeedTest, StartsBlackAsksOftenAndShowsTheFirstPicturePlain) {
  // FormShow takes the first Waiting, the first tick the second, and the two ticks after that a
  // Ready each.
  Start({FeedState::Waiting, FeedState::Waiting, FeedState::Ready, FeedState::Ready});
  EXPECT_EQ(feed.prepared, (std::vector<fx::Size>{{64, 48}}));
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);
  EXPECT_TRUE(window.timerOn);
  // The mask drops the pixel's top byte, so the colour alone is compared.
  EXPECT_EQ(window.lastUpload.At(5, 5) & 0xFFFFFFu, 0u) << "black";

  cycle.TimerTick();  // still being prepared
  EXPECT_EQ(TakeCopies(), 0u);
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);
  EXPECT_TRUE(window.timerOn);

  cycle.TimerTick();  // ready: taken, uploaded and copied at once, plain
  EXPECT_EQ(window.lastUpload.At(5, 5), kPhotoPixel);
  EXPECT_EQ(TakeCopies(), 1u);
  // The delay is set in seconds and the timer runs in milliseconds.
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
  EXPECT_TRUE(window.timerOn);

  cycle.TimerTick();  // the next with a pattern
  EXPECT_GT(TakeCopies(), 1u);
  // With a feed set, the fake of the built-in pictures must stay untouched.
  EXPECT_TRUE(pictures.loads.empty()) << "no list picture";
  EXPECT_EQ(pictures.closings, 0) << "no closing picture";
}

TEST_F(ShowCycleFeedTest, APictureReadyAtStartIsThereForTheFirstPaint) {
  Start({FeedState::Ready});
  EXPECT_EQ(window.lastUpload.At(5, 5), kPhotoPixel);
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
  cycle.FormPaint();
  EXPECT_EQ(TakeCopies(), 1u);
}

// Without a feed the closing picture falls on ticks 4, 9 and 14, so twelve ticks would pass two of
// them.
TEST_F(ShowCycleFeedTest, NoClosingPictureHoweverLongItRuns) {
  Start({});
  for (int i = 0; i < 12; ++i) {
    feed.script.push_back(FeedState::Ready);
    cycle.TimerTick();
  }
  EXPECT_EQ(pictures.closings, 0);
  // The black frame at show start and one upload for each of the twelve pictures.
  EXPECT_EQ(window.uploads, 13);
}

TEST_F(ShowCycleFeedTest, LateFrameWaitsOnlyUntilReady) {
  Start({FeedState::Ready, FeedState::Waiting, FeedState::Ready});
  cycle.FormPaint();
  cycle.TimerTick();  // the delay is over but the next picture is not ready
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);
  cycle.TimerTick();
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
  // One take at show start and one for each tick; the paint in between takes nothing.
  EXPECT_EQ(feed.takes, 3);
}

TEST_F(ShowCycleFeedTest, EmptyLibraryGivesOneNoticeNamingTheFolder) {
  // Show start takes Waiting and the three ticks an Empty each, yet the notice must appear once,
  // not three times.
  Start({FeedState::Waiting, FeedState::Empty, FeedState::Empty, FeedState::Empty});
  cycle.TimerTick();
  cycle.TimerTick();
  cycle.TimerTick();
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0].text, "No picture in    /home/me/Photos    can be shown.");
  EXPECT_EQ(window.timerInterval, settings.delay * 1000) << "nothing more to wait for";
  EXPECT_EQ(TakeCopies(), 0u);
}

TEST_F(ShowCycleFeedTest, TransitionsOffCopiesEveryPicturePlain) {
  settings.transitions = false;
  Start({FeedState::Ready, FeedState::Ready, FeedState::Ready});
  // The picture taken at show start needs this paint to reach the screen; the ticks below paint by
  // themselves.
  cycle.FormPaint();
  EXPECT_EQ(TakeCopies(), 1u);
  cycle.TimerTick();
  EXPECT_EQ(TakeCopies(), 1u);
  cycle.TimerTick();
  EXPECT_EQ(TakeCopies(), 1u);
}

// A 32 by 24 frame offered to a 64 by 48 screen is treated like one that is not ready: the short
// poll goes on, nothing is copied, and the last upload still has the screen's width.
TEST_F(ShowCycleFeedTest, FrameMadeForAnotherScreenSizeIsNotShown) {
  feed.frameSize = fx::Size{32, 24};
  Start({FeedState::Ready, FeedState::Ready});
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);
  cycle.TimerTick();
  EXPECT_EQ(TakeCopies(), 0u);
  EXPECT_EQ(window.lastUpload.width, 64);
}

TEST_F(ShowCycleFeedTest, LowColourDisplayShowsItsNoticeInsteadOfTheLibrary) {
  window.eightBit = true;
  Start({FeedState::Ready});
  // The feed is not even asked, although a picture is ready.
  EXPECT_EQ(feed.takes, 0);
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0].text, kLowColourMessage);
}

TEST_F(ShowCycleFeedTest, CaptionGoesBottomLeftAfterEachTransitionAndRepaint) {
  Start({FeedState::Ready});
  cycle.FormPaint();
  ASSERT_EQ(window.photoCaptions.size(), 1u);
  EXPECT_EQ(window.photoCaptions[0].text, "IMG_0001.jpg");
  EXPECT_EQ(window.photoCaptions[0].at, PhotoCaptionAt({0, 0, 64, 48}));
  // The window logs its calls in order, so the earlier entry is the earlier call. A missing
  // transition gives end() and fails the comparison as well.
  const auto transition = std::find(window.log.begin(), window.log.end(), "transition");
  EXPECT_LT(transition, std::find(window.log.begin(), window.log.end(), "photo caption")) << "drawn over the picture";
  cycle.FormPaint();  // a repaint draws it again
  EXPECT_EQ(window.photoCaptions.size(), 2u);

  // An empty caption means none is drawn: the new picture is shown and the count stays at 2.
  feed.caption.clear();  // captions off
  feed.script = {FeedState::Ready};
  cycle.TimerTick();
  EXPECT_EQ(window.photoCaptions.size(), 2u);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "caption"), 0) << "never the Lite caption bar";
}

// The point is the text's top left corner: at 1080 lines, a margin of 21 and a text height of 27
// put it at 1080 - 21 - 27 = 1032. The second monitor's corner is counted from its own left edge,
// 1920, not from the screen's.
TEST(PhotoCaptionPlace, BottomLeftOfTheMonitorScaledToIt) {
  EXPECT_EQ(PhotoCaptionPixels({1920, 1080}), 27);
  EXPECT_EQ(PhotoCaptionAt({0, 0, 1920, 1080}), (fx::Point{21, 1080 - 21 - 27}));
  EXPECT_EQ(PhotoCaptionAt({1920, 0, 3200, 1024}), (fx::Point{1920 + 20, 1024 - 20 - 25})) << "a second monitor's own corner";
  EXPECT_EQ(PhotoCaptionPixels({320, 240}), 12) << "never too small to read";
}

// Two monitors of different shapes side by side, the left one primary: each
// is a consumer of the feed, asking for frames of its own size.
class ShowCycleFeedMonitorsTest : public ShowCycleFeedTest {
 protected:
  // The widths differ, 64 against 112 - 64 = 48, so that a size asked of the feed, or a frame's
  // colour, tells which monitor it belongs to.
  static constexpr fx::Rect kLeft{0, 0, 64, 48};
  static constexpr fx::Rect kRight{64, 0, 112, 48};
  static constexpr Pixel kLeftPixel = MakePixel(200, 10, 10);
  static constexpr Pixel kRightPixel = MakePixel(10, 200, 10);

  ShowCycleFeedMonitorsTest() {
    window.screen = {112, 48};
    window.monitors = {0, 0, {kLeft, kRight}, 0};
    feed.pixelByWidth = {{64, kLeftPixel}, {48, kRightPixel}};
  }
  // Like TakeCopies, but hands back the calls so that their places can be checked. They are copied
  // out first because Clear empties the record.
  std::vector<fx::CopyCall> TakeCopyCalls() {
    std::vector<fx::CopyCall> copies = window.screenCanvas.Copies();
    window.screenCanvas.Clear();
    return copies;
  }
  // A pattern's blocks, the grid's extra column included, on the one monitor.
  static bool AllWithin(const std::vector<fx::CopyCall>& copies, const fx::Rect& area) {
    // The check for emptiness matters: all_of is true of an empty list, so a paint that copied
    // nothing would pass. Only the left and right edges are compared, as the monitors stand side
    // by side.
    return !copies.empty() && std::all_of(copies.begin(), copies.end(), [&](const fx::CopyCall& c) {
      return c.dst.left >= area.left && c.dst.right <= area.right + 1;
    });
  }
};

TEST_F(ShowCycleFeedMonitorsTest, EachMonitorGetsWholeFramesOfItsOwnSizeInTurn) {
  // Show start uses up both Waiting entries, one for each monitor. The three ticks then serve
  // left, right and left again.
  Start({FeedState::Waiting, FeedState::Waiting, FeedState::Ready, FeedState::Ready, FeedState::Ready});
  EXPECT_EQ(feed.prepared, (std::vector<fx::Size>{{64, 48}, {48, 48}}));
  EXPECT_EQ(window.lastUpload.At(0, 0) & 0xFFFFFFu, 0u) << "black until a picture is ready";

  cycle.TimerTick();  // the left monitor's first picture, plain and held to it
  EXPECT_EQ(window.lastUpload.At(0, 0), kLeftPixel);
  // Columns 63 and 64 are the last of the left monitor and the first of the right one, so a frame
  // that spilled over the border would show here.
  EXPECT_EQ(window.lastUpload.At(63, 47), kLeftPixel);
  EXPECT_EQ(window.lastUpload.At(64, 0) & 0xFFFFFFu, 0u);
  std::vector<fx::CopyCall> copies = TakeCopyCalls();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].dst, kLeft);
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds) << "the right monitor still waits for its first";

  cycle.TimerTick();  // the right monitor's first, at once
  EXPECT_EQ(window.lastUpload.At(64, 0), kRightPixel);
  EXPECT_EQ(window.lastUpload.At(111, 47), kRightPixel);
  EXPECT_EQ(window.lastUpload.At(63, 47), kLeftPixel) << "the left one keeps its picture";
  copies = TakeCopyCalls();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].dst, kRight);
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);

  cycle.TimerTick();  // then turns, with patterns
  EXPECT_TRUE(AllWithin(TakeCopyCalls(), kLeft));
  // The whole order of requests, the two unanswered ones at show start included: the monitors take
  // strict turns.
  EXPECT_EQ(feed.asked, (std::vector<fx::Size>{{64, 48}, {48, 48}, {64, 48}, {48, 48}, {64, 48}}));
}

TEST_F(ShowCycleFeedMonitorsTest, ALateMonitorIsAskedAgainRatherThanPassedOver) {
  // Both monitors get a picture at show start. The first tick then meets Waiting for the left one,
  // and the second tick gets the last Ready.
  Start({FeedState::Ready, FeedState::Ready, FeedState::Waiting, FeedState::Ready});
  cycle.FormPaint();
  // Drops the first paint's copies, so that the checks below see those of the ticks alone.
  TakeCopyCalls();
  cycle.TimerTick();  // the left monitor's next is not ready
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);
  EXPECT_TRUE(TakeCopyCalls().empty());
  cycle.TimerTick();
  EXPECT_TRUE(AllWithin(TakeCopyCalls(), kLeft));
  // Had the turn passed to the right monitor, the last size asked would be 48 by 48.
  EXPECT_EQ(feed.asked.back(), (fx::Size{64, 48}));
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
}

TEST_F(ShowCycleFeedMonitorsTest, NewMonitorStartsBlackAndIsServedFirst) {
  Start({FeedState::Ready, FeedState::Ready});
  cycle.FormPaint();
  // 144 - 64 = 80 pixels wide, a size the feed has not been asked for yet.
  constexpr fx::Rect kWider{64, 0, 144, 48};
  window.screen = {144, 48};
  window.monitors = {0, 0, {kLeft, kWider}, 0};
  feed.pixelByWidth[80] = kRightPixel;
  // The script is empty by now, so the new monitor finds no picture and has to start black.
  cycle.MonitorsChanged();
  EXPECT_EQ(feed.prepared.back(), (fx::Size{80, 48}));
  // The size 64 by 48 must not be released, as the left monitor still uses it.
  EXPECT_EQ(feed.released, (std::vector<fx::Size>{{48, 48}})) << "no monitor of the old size is left";
  EXPECT_EQ(window.lastUpload.At(0, 0), kLeftPixel) << "a monitor that stays keeps its picture";
  EXPECT_EQ(window.lastUpload.At(100, 20) & 0xFFFFFFu, 0u);
  EXPECT_EQ(window.timerInterval, kWaitingPollMilliseconds);

  // Whatever the change of monitors copied is dropped, so the single copy below is the new
  // monitor's first picture.
  TakeCopyCalls();
  feed.script = {FeedState::Ready};
  cycle.TimerTick();
  EXPECT_EQ(feed.asked.back(), (fx::Size{80, 48}));
  EXPECT_EQ(window.lastUpload.At(143, 47), kRightPixel);
  const std::vector<fx::CopyCall> copies = TakeCopyCalls();
  ASSERT_EQ(copies.size(), 1u) << "its first picture comes plain";
  EXPECT_EQ(copies[0].dst, kWider);
}

TEST_F(ShowCycleFeedMonitorsTest, EmptyLibraryBlacksEveryMonitorWithOneNoticeOnThePrimary) {
  Start({FeedState::Empty, FeedState::Empty, FeedState::Empty});
  cycle.TimerTick();
  ASSERT_EQ(window.notices.size(), 1u);
  // The primary is the left monitor, so the notice has to start left of column 64.
  EXPECT_LT(window.notices[0].at.x, kLeft.right);
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
  EXPECT_TRUE(TakeCopyCalls().empty());
}
// A name too long for its monitor is cut short with an ellipsis, and drawn
// held to its monitor: it never runs onto the next one.
TEST_F(ShowCycleFeedMonitorsTest, ALongCaptionIsCutToItsMonitorAndHeldToIt) {
  feed.caption = std::string(40, 'x') + ".jpg";
  Start({FeedState::Ready, FeedState::Ready});
  // Leaves the captions of the one paint that follows: the left monitor's first, then the right
  // one's.
  window.photoCaptions.clear();
  cycle.FormPaint();
  ASSERT_EQ(window.photoCaptions.size(), 2u);
  for (const auto& [monitor, caption] : {std::pair{kLeft, window.photoCaptions[0]}, {kRight, window.photoCaptions[1]}}) {
    const int right = caption.at.x + window.MeasurePhotoCaption(caption.text, caption.pixels).width;
    // The starting point is on both sides, so this compares the text's measured width with the
    // room its monitor gives.
    EXPECT_LE(right, caption.at.x + PhotoCaptionRoom(monitor)) << caption.text;
    EXPECT_GT(caption.text.size(), 10u) << "cut no shorter than it must be";
    // The ellipsis is one character but three bytes in UTF-8, so the last three bytes are
    // compared.
    EXPECT_EQ(caption.text.substr(caption.text.size() - 3), "\xE2\x80\xA6");
    EXPECT_EQ(caption.clip, monitor);
  }
}

TEST_F(ShowCycleFeedMonitorsTest, EachMonitorCaptionsItsOwnPictureInItsOwnCorner) {
  feed.caption = "left.jpg";
  // The single Ready goes to the left monitor, with the caption of that moment. The right one gets
  // its picture at the tick, after the feed's caption has changed.
  Start({FeedState::Ready});
  feed.caption = "right.jpg";
  feed.script = {FeedState::Ready};
  cycle.TimerTick();
  window.photoCaptions.clear();
  // This repaint takes nothing from the feed, so "left.jpg" can come only from what the cycle kept
  // with the left monitor's picture.
  cycle.FormPaint();
  ASSERT_EQ(window.photoCaptions.size(), 2u);
  EXPECT_EQ(window.photoCaptions[0].text, "left.jpg");
  EXPECT_EQ(window.photoCaptions[0].at, PhotoCaptionAt(kLeft));
  EXPECT_EQ(window.photoCaptions[1].text, "right.jpg");
  EXPECT_EQ(window.photoCaptions[1].at, PhotoCaptionAt(kRight));
}

}  // namespace
}  // namespace dalvane::core
