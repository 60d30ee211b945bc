// Browsing a photo library's show: the arrows go forward and back at once,
// the space bar pauses, I tells what the photo is; every other key, and
// every key when a password is asked for, ends the show as always.
#include <gtest/gtest.h>

#include "saver/core/show/ShowCycle.h"
#include "tests/unit/saver/core/FakeShow.h"

namespace dalvane::core {
namespace {

using namespace std::chrono_literals;
using Clock = LivingPhotos::Clock;

// Frames of one colour each, numbered by their red.
class CountingFeed final : public PictureFeed {
 public:
  void Prepare(fx::Size) override {}
  // The count goes up before the colour is made, so the first frame has red 1. The cast would wrap
  // after 255, far beyond the few frames taken here.
  FeedFrame TakeNext(fx::Size area) override {
    ++taken;
    return {FeedState::Ready, Image(area.width, area.height, MakePixel(static_cast<std::uint8_t>(taken), 0, 0)),
            "", {}, "IMG_" + std::to_string(taken) + ".jpg \xC2\xB7 14 July 2023 \xC2\xB7 Basel, Switzerland"};
  }
  void Release(fx::Size) override {}
  std::string Folder() const override { return "/photos"; }
  int taken = 0;
};

class BrowseTest : public ::testing::Test {
 protected:
  // The feed and the browsing switch are set before FormShow, so the show starts with both;
  // afterwards picture 1 is on the window.
  void Start(bool browsing = true) {
    cycle.FormCreate();
    cycle.SetFeed(&feed);
    cycle.SetBrowsing(browsing);
    cycle.FormShow();
    cycle.FormPaint();
  }
  // A frame has one colour throughout, so a single pixel is enough to tell its number.
  int Shown() const { return RedOf(window.lastUpload.At(3, 3)); }

  testing::FakeShowWindow window{{320, 240}};  // wide enough for the whole line of I
  testing::FakeSettings settings;
  testing::FakePictures pictures;
  testing::FakePassword password;
  fx::SeededRandom random{1};
  CountingFeed feed;
  Clock::time_point now = Clock::time_point{} + 1h;
  // Declared last because members are built in order and destroyed in reverse: the fakes and the
  // time read by the lambda exist before the cycle and outlive it.
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/', DrawView,
                               [this] { return now; }}};
};

TEST_F(BrowseTest, ArrowsGoForwardAndBackAtOnceAndGoingBackTakesNothingNew) {
  Start();
  ASSERT_EQ(Shown(), 1);
  cycle.TimerTick();
  ASSERT_EQ(Shown(), 2);
  // Drops the copies made so far, so that the count below covers the key press alone.
  window.screenCanvas.Clear();
  cycle.KeyDown(ShowKey::Next);
  EXPECT_EQ(Shown(), 3) << "the next, at once";
  EXPECT_EQ(window.screenCanvas.Copies().size(), 1u) << "a plain copy, no pattern";
  cycle.KeyDown(ShowKey::Previous);
  EXPECT_EQ(Shown(), 2);
  cycle.KeyDown(ShowKey::Previous);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(feed.taken, 3) << "gone back to, not taken again";
  // The show stands at 1 with 2 and 3 already seen, so two steps forward replay those; only the
  // third finds nothing ahead and takes picture 4 from the feed.
  cycle.KeyDown(ShowKey::Next);
  cycle.KeyDown(ShowKey::Next);
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(feed.taken, 3) << "forward again over what was gone back over";
  cycle.KeyDown(ShowKey::Next);
  EXPECT_EQ(Shown(), 4);
  EXPECT_FALSE(window.closed);
  EXPECT_TRUE(window.timerOn) << "the show goes on from there";
}

TEST_F(BrowseTest, SpacePausesAndGoesOn) {
  Start();
  cycle.KeyDown(ShowKey::Pause);
  EXPECT_FALSE(window.timerOn);
  // Ticks by hand although the timer is off, to show that the cycle itself ignores a tick while
  // paused.
  cycle.TimerTick();
  EXPECT_EQ(feed.taken, 1) << "paused: no picture comes";
  cycle.KeyDown(ShowKey::Pause);
  EXPECT_TRUE(window.timerOn);
  cycle.TimerTick();
  EXPECT_EQ(feed.taken, 2);
}

TEST_F(BrowseTest, ITellsWhatThePhotoIsForAFewSeconds) {
  Start();
  window.texts.clear();
  cycle.KeyDown(ShowKey::Info);
  ASSERT_FALSE(window.texts.empty());
  EXPECT_NE(window.texts.back().text.find("IMG_1.jpg"), std::string::npos) << window.texts.back().text;
  EXPECT_NE(window.texts.back().text.find("Basel"), std::string::npos);
  EXPECT_TRUE(window.framesWanted);
  window.screenCanvas.Clear();
  // The time is handed in while the test's own clock stands still. The line must therefore last
  // longer than 2 seconds and be gone by 5, when one copy restores the picture and frames are no
  // longer asked for.
  cycle.FrameDue(now + 2s);
  EXPECT_TRUE(window.screenCanvas.Copies().empty()) << "it stands for a while";
  cycle.FrameDue(now + 5s);
  ASSERT_EQ(window.screenCanvas.Copies().size(), 1u) << "then the picture comes back where it stood";
  EXPECT_FALSE(window.framesWanted);
}

TEST_F(BrowseTest, AnyOtherKeyAndEveryKeyWithoutBrowsingEndTheShow) {
  Start();
  cycle.KeyDown(ShowKey::Other);
  EXPECT_TRUE(window.closed);

  // Needs its own window, since the first is already marked closed. The feed is the same, which
  // leaves the browsing switch as the reason the arrow key ends this show.
  testing::FakeShowWindow plain{{64, 48}};
  ShowCycle unbrowsed{ShowServices{plain, plain, settings, pictures, password, random, '/'}};
  unbrowsed.FormCreate();
  unbrowsed.SetFeed(&feed);
  unbrowsed.SetBrowsing(false);  // as when a password is asked for
  unbrowsed.FormShow();
  unbrowsed.KeyDown(ShowKey::Next);
  EXPECT_TRUE(plain.closed);
}

// SetFeed is left out on purpose: without a feed the request for browsing has no effect, and an
// arrow ends the show like any other key.
TEST_F(BrowseTest, TheShippedPicturesAreNeverBrowsed) {
  cycle.FormCreate();
  cycle.SetBrowsing(true);  // asked for, but no library
  cycle.FormShow();
  cycle.KeyDown(ShowKey::Next);
  EXPECT_TRUE(window.closed);
}

}  // namespace
}  // namespace dalvane::core
