// Photos that live between transitions: moving views drawn at each frame
// for its own moment, and crossfades, alone and in the show cycle.
#include <gtest/gtest.h>

#include <deque>

#include "saver/core/show/LivingPhotos.h"
#include "saver/core/show/ShowCycle.h"
#include "tests/unit/saver/core/FakeShow.h"

namespace dalvane::core {
namespace {

using namespace std::chrono_literals;
using Clock = LivingPhotos::Clock;
using testing::FakePassword;
using testing::FakePictures;
using testing::FakeSettings;
using testing::FakeShowWindow;

// Old is pure blue and new is pure red, so a blend shows up in both channels: halfway through a
// fade each reads about 100.
constexpr Pixel kOld = MakePixel(0, 0, 200);
constexpr Pixel kNew = MakePixel(200, 0, 0);
const Clock::time_point kStart = Clock::time_point{} + 1h;

// A photo prepared for a place, each pixel of its own: any move of the view shows.
std::shared_ptr<const Image> PreparedPhoto(fx::Size place) {
  // Adding 1 before the cast makes the photo at least one pixel larger than the truncated product,
  // so it never falls short of place times kMotionRoom.
  auto photo = std::make_shared<Image>(static_cast<int>(place.width * kMotionRoom + 1),
                                       static_cast<int>(place.height * kMotionRoom + 1));
  for (int y = 0; y < photo->height; ++y) {
    // Red carries the column and green the row. Both wrap at 256 (x = 86 gives 258, stored as 2),
    // but the odd factors repeat no value within 256 columns or rows.
    for (int x = 0; x < photo->width; ++x) photo->Row(y)[x] = MakePixel(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5), 9);
  }
  return photo;
}

TEST(LivingPhotos, AMovingPhotoIsDrawnWhereItsPathIsAtEachMoment) {
  Image frame(80, 60, kBlack);
  const fx::Rect area{10, 5, 74, 53};  // a second monitor's, 64 x 48
  const fx::Rect place{0, 0, 64, 48};
  const auto photo = PreparedPhoto({64, 48});
  LivingPhotos living;
  // The place counts from the area's corner, not the frame's: {0, 0} here lands at (10, 5). With
  // no old picture passed there is no fade, only the motion over 9 seconds.
  living.Arrived(1, frame, area, {{photo, place}}, 0, 9s, std::nullopt, kStart);
  ASSERT_TRUE(living.WantsFrames());

  // Each frame is what the path says at its moment, however late it comes.
  for (const auto at : {0ms, 4000ms, 9000ms, 20000ms}) {
    const auto drawn = living.Frame(frame, kStart + at);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].area, area);
    Image expected(80, 60, kBlack);
    // At 4000 ms this is 4 / 9, about 0.44. At 20000 ms it would be 2.2, and the cap holds the
    // view at the end of its path.
    const double progress = std::min(1.0, std::chrono::duration<double>(at) / 9s);
    DrawView(*photo, ViewAt(PlanMotion({photo->width, photo->height}, {64, 48}, 0), progress), expected, area, area);
    EXPECT_EQ(frame.pixels, expected.pixels) << at.count() << " ms";
  }
  EXPECT_EQ(frame.At(5, 5), kBlack) << "nothing outside its monitor";
  living.Stop(1);
  EXPECT_FALSE(living.WantsFrames());
}

TEST(LivingPhotos, ACrossfadeGoesFromWhatWasThereToTheNewPictureInASecond) {
  Image frame(64, 48, kNew);  // the new picture, as the supply put it
  LivingPhotos living;
  living.Arrived(0, frame, frame.Bounds(), {}, 0, 9s, Image(64, 48, kOld), kStart);
  // This call overwrites the frame with the old picture. The new one can come back below only
  // because LivingPhotos keeps it apart from the frame.
  living.Frame(frame, kStart);
  EXPECT_EQ(frame.At(3, 3), kOld) << "it starts from what was there";
  const auto middle = living.Frame(frame, kStart + kCrossfadeTime / 2);
  EXPECT_FALSE(middle[0].fadeEnded);
  // Half of 200 is 100; the tolerance of 2 leaves room for rounding in the blend.
  EXPECT_NEAR(RedOf(frame.At(3, 3)), 100, 2);
  EXPECT_NEAR(BlueOf(frame.At(3, 3)), 100, 2);
  const auto end = living.Frame(frame, kStart + kCrossfadeTime + 5ms);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0].fadeEnded);
  EXPECT_EQ(frame.At(3, 3), kNew);
  EXPECT_FALSE(living.WantsFrames()) << "a still picture needs no frames once it stands";
}

// A feed whose frames come with their photo moving on them.
class MovingFeed final : public PictureFeed {
 public:
  void Prepare(fx::Size) override {}
  FeedFrame TakeNext(fx::Size area) override {
    if (pending == 0) return {};
    --pending;
    // Odd counts give kNew and even ones kOld, so two pictures in a row always differ. The first
    // picture of a show is red, the second blue.
    FeedFrame next{FeedState::Ready, Image(area.width, area.height, (++count % 2) ? kNew : kOld), "IMG.jpg"};
    if (moving) next.moving.push_back({PreparedPhoto(area), {0, 0, area.width, area.height}});
    return next;
  }
  void Release(fx::Size) override {}
  std::string Folder() const override { return "/photos"; }
  int pending = 0;
  int count = 0;
  bool moving = true;
};

class LivingShowTest : public ::testing::Test {
 protected:
  // Settings must be changed before this call, and the feed is set before the form shows so that
  // the first picture already comes from it. Clearing the canvas last drops the first paint's
  // copies, so tests count only what follows.
  void Start(TransitionMode transition, bool moving) {
    feed.moving = moving;
    feed.pending = 10;
    cycle.FormCreate();
    cycle.SetFeed(&feed, transition);
    cycle.FormShow();
    cycle.FormPaint();
    window.screenCanvas.Clear();
  }

  FakeShowWindow window{{64, 48}};
  FakeSettings settings;
  FakePictures pictures;
  FakePassword password;
  fx::SeededRandom random{1};
  MovingFeed feed;
  // The cycle reads this through the lambda below, so time passes only when a test moves it.
  Clock::time_point now = kStart;
  // Declared last, so that everything it is handed is built before it and destroyed after it.
  ShowCycle cycle{
      ShowServices{window, window, settings, pictures, password, random, '/', DrawView, [this] { return now; }}};
};

TEST_F(LivingShowTest, ACrossfadeIsTheTransitionAndTheNextPictureComesADelayAfterIt) {
  Start(TransitionMode::Crossfade, false);
  EXPECT_FALSE(window.framesWanted) << "the first picture comes plain and stands";
  cycle.TimerTick();
  EXPECT_TRUE(window.screenCanvas.Copies().empty()) << "no block pattern";
  EXPECT_FALSE(window.timerOn) << "no tick while it fades";
  EXPECT_TRUE(window.framesWanted);
  // 400 ms falls inside the one-second fade; the 700 ms added later makes 1100 ms, just past its
  // end.
  now += 400ms;
  cycle.FrameDue(now);
  ASSERT_FALSE(window.screenCanvas.Copies().empty()) << "each frame is put on the screen";
  EXPECT_EQ(window.screenCanvas.Copies().back().dst, (fx::Rect{0, 0, 64, 48}));
  EXPECT_FALSE(window.timerOn);
  now += 700ms;
  cycle.FrameDue(now);
  EXPECT_TRUE(window.timerOn) << "the picture stands: the delay starts";
  EXPECT_EQ(window.timerInterval, settings.delay * 1000);
  EXPECT_FALSE(window.framesWanted);
  EXPECT_EQ(window.lastUpload.At(2, 2), window.lastUpload.At(60, 40)) << "the new picture, whole";
}

TEST_F(LivingShowTest, MovingPhotosKeepMovingAndTheirCaptionStaysOnTop) {
  Start(TransitionMode::Blocks, true);
  EXPECT_TRUE(window.framesWanted);
  window.photoCaptions.clear();
  cycle.FrameDue(now + 1s);
  // A copy is needed, because the next frame replaces lastUpload.
  const Image first = window.lastUpload;
  cycle.FrameDue(now + 3s);
  EXPECT_NE(window.lastUpload.pixels, first.pixels) << "the view has moved";
  EXPECT_EQ(window.photoCaptions.size(), 2u) << "drawn again over every frame";
  // The next picture comes by blocks; then it moves in turn.
  cycle.TimerTick();
  // A plain transition would be a single copy; more than one means a block pattern ran.
  EXPECT_GT(window.screenCanvas.Copies().size(), 1u);
  EXPECT_TRUE(window.framesWanted);
  EXPECT_TRUE(window.timerOn);
}

TEST_F(LivingShowTest, MixedAlternatesFadesAndBlocks) {
  Start(TransitionMode::Mixed, false);
  std::vector<bool> faded;
  for (int turn = 0; turn < 4; ++turn) {
    window.screenCanvas.Clear();
    cycle.TimerTick();
    // Read straight after the tick, before any frame is due: blocks have already been copied by
    // then, while a fade has put nothing on the screen yet.
    faded.push_back(window.screenCanvas.Copies().empty());
    // Two seconds outlast the fade, so each turn starts from a standing picture.
    now += 2s;
    cycle.FrameDue(now);  // ends a fade, if one runs
  }
  EXPECT_EQ(faded, (std::vector<bool>{false, true, false, true}));
}

// Under the password prompt a transition's blocks let events through: a
// frame asked for then must leave the frame and the screen alone.
TEST_F(LivingShowTest, NoFrameIsDrawnInsideATransition) {
  Start(TransitionMode::Blocks, true);
  // Starting at -1 makes the test fail if the callback never runs, where 0 would pass unnoticed.
  int uploadsInside = -1;
  // The fake window calls this while TimerTick is still in its transition, so FrameDue is entered
  // from inside the cycle. Only the difference counts, as earlier uploads are in the total too.
  window.duringTransition = [&] {
    const int before = window.uploads;
    cycle.FrameDue(now + 2s);
    uploadsInside = window.uploads - before;
  };
  cycle.TimerTick();
  EXPECT_EQ(uploadsInside, 0);
}

TEST_F(LivingShowTest, TransitionsOffMeansNoFadeAndClosingStopsTheFrames) {
  // This switch wins over the Crossfade mode passed to Start: the tick copies at once and leaves
  // the timer running, where a fade would have stopped it.
  settings.transitions = false;
  Start(TransitionMode::Crossfade, true);
  cycle.TimerTick();
  EXPECT_FALSE(window.screenCanvas.Copies().empty()) << "a plain copy";
  EXPECT_TRUE(window.timerOn);
  cycle.CloseForm();
  EXPECT_FALSE(window.framesWanted);
}

}  // namespace
}  // namespace dalvane::core
