// Library frames composed of their prepared photos: where each photo lands,
// what fills the bars, and what the show is handed to move, for each fit,
// background and motion, alone and in pairs.
#include "saver/core/library/FrameComposition.h"

#include <gtest/gtest.h>

#include <atomic>

#include "saver/core/library/Photo.h"
#include "saver/core/motion/PanZoom.h"
#include "saver/core/motion/ViewRender.h"

namespace dalvane::core {
namespace {

constexpr fx::Size kArea{192, 108};
constexpr Pixel kRed = MakePixel(220, 10, 10);
constexpr Pixel kBlue = MakePixel(10, 10, 220);

// A photo of one colour with a pattern in green, so that any move of it shows.
Image Upright(fx::Size size, Pixel colour) {
  Image photo(size.width, size.height, colour);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      photo.Row(y)[x] = (colour & 0xFFFF00FFu) | (static_cast<Pixel>((x * 3 + y * 7) % 200) << 8);
    }
  }
  return photo;
}

PlacedPhoto Placed(const Image& upright, const fx::Rect& target, FitMode fit, MotionMode motion) {
  const PhotoPlacing placing = PlacePhoto({upright.width, upright.height}, target, fit, motion);
  return {std::make_shared<const Image>(PreparePlaced(upright, placing)), placing.place, target};
}

// Red (or blue) stronger than the other two: a blurred copy of such a photo.
bool Tinted(Pixel p, Pixel colour) {
  return colour == kRed ? RedOf(p) > BlueOf(p) + 40 : BlueOf(p) > RedOf(p) + 40;
}

struct Look {
  FitMode fit;
  BackgroundMode background;
  MotionMode motion;
};

// Every fit, background and motion, with one photo: inside its place the
// photo as the show first draws it, outside black or its blurred copy.
TEST(FrameComposition, OnePhotoUnderEveryLook) {
  const Image upright = Upright({400, 300}, kRed);
  const fx::Rect whole{0, 0, kArea.width, kArea.height};
  for (const FitMode fit : {FitMode::Fit, FitMode::Fill, FitMode::Stretch}) {
    for (const BackgroundMode background : {BackgroundMode::Black, BackgroundMode::Blurred}) {
      for (const MotionMode motion : {MotionMode::None, MotionMode::PanZoom}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(fit) << static_cast<int>(background)
                                        << static_cast<int>(motion));
        const PlacedPhoto placed = Placed(upright, whole, fit, motion);
        const ComposedFrame composed = ComposeFrame(kArea, {placed}, {background, motion});
        ASSERT_EQ(composed.frame.width, kArea.width);
        ASSERT_EQ(composed.frame.height, kArea.height);

        // The place: the prepared photo itself, or its view where the path starts.
        Image expected(kArea.width, kArea.height, kBlack);
        if (motion == MotionMode::None) {
          ASSERT_EQ(placed.photo->width, placed.place.Width());
          for (int y = 0; y < placed.place.Height(); ++y) {
            std::copy(placed.photo->Row(y), placed.photo->Row(y) + placed.photo->width,
                      expected.Row(y + placed.place.top) + placed.place.left);
          }
          EXPECT_TRUE(composed.moving.empty()) << "a still photo is not handed on to move";
        } else {
          const auto plan = PlanMotion({placed.photo->width, placed.photo->height}, fx::SizeOf(placed.place),
                                       kFirstMotionTurn);
          DrawView(*placed.photo, ViewAt(plan, 0), expected, placed.place, whole);
          ASSERT_EQ(composed.moving.size(), 1u);
          EXPECT_EQ(composed.moving[0].photo, placed.photo);
          EXPECT_EQ(composed.moving[0].place, placed.place);
        }
        int bars = 0;
        for (int y = 0; y < kArea.height; ++y) {
          for (int x = 0; x < kArea.width; ++x) {
            const Pixel got = composed.frame.At(x, y);
            if (fx::Contains(placed.place, fx::Point{x, y})) {
              ASSERT_EQ(got, expected.At(x, y)) << x << "," << y;
              continue;
            }
            ++bars;
            if (background == BackgroundMode::Black) {
              ASSERT_EQ(got, kBlack) << x << "," << y;
            } else {
              ASSERT_TRUE(Tinted(got, kRed)) << x << "," << y;
            }
          }
        }
        // A 4:3 photo on a 16:9 area has bars beside it when fitted, none filling it.
        EXPECT_EQ(bars > 0, fit == FitMode::Fit);
      }
    }
  }
}

// Two portraits, each in its half with bars of its own.
TEST(FrameComposition, APairStandsSideBySideEachWithItsOwnBars) {
  const std::vector<fx::Rect> halves = PhotoTargets(kArea, 2);
  for (const MotionMode motion : {MotionMode::None, MotionMode::PanZoom}) {
    SCOPED_TRACE(static_cast<int>(motion));
    const PlacedPhoto left = Placed(Upright({300, 400}, kRed), halves[0], FitMode::Fit, motion);
    const PlacedPhoto right = Placed(Upright({300, 400}, kBlue), halves[1], FitMode::Fit, motion);
    EXPECT_EQ(left.place, (fx::Rect{7, 0, 88, 108}));
    EXPECT_EQ(right.place, (fx::Rect{103, 0, 184, 108}));
    const ComposedFrame composed = ComposeFrame(kArea, {left, right}, {BackgroundMode::Blurred, motion});
    EXPECT_EQ(composed.moving.size(), motion == MotionMode::None ? 0u : 2u);
    for (const int y : {0, 54, 107}) {
      for (const int x : {0, 3, 90, 95}) EXPECT_TRUE(Tinted(composed.frame.At(x, y), kRed)) << x << "," << y;
      for (const int x : {96, 100, 186, 191}) EXPECT_TRUE(Tinted(composed.frame.At(x, y), kBlue)) << x << "," << y;
      EXPECT_EQ(RedOf(composed.frame.At(40, y)), 220) << "the left photo itself";
      EXPECT_EQ(BlueOf(composed.frame.At(140, y)), 220) << "the right photo itself";
    }
  }
}

TEST(FrameComposition, ThePreparedPhotoIsTheUprightOneScaledOntoItsPlacing) {
  // Red left of the middle, blue right of it, a panorama filling the area
  // moving: the prepared photo is the middle of it, the line in its middle.
  Image upright(1000, 100, kRed);
  for (int y = 0; y < 100; ++y) std::fill(upright.Row(y) + 500, upright.Row(y) + 1000, kBlue);
  const PhotoPlacing placing = PlacePhoto({1000, 100}, {0, 0, 192, 108}, FitMode::Fill, MotionMode::PanZoom);
  const Image prepared = PreparePlaced(upright, placing);
  ASSERT_EQ(prepared.width, placing.prepared.width);
  ASSERT_EQ(prepared.height, placing.prepared.height);
  EXPECT_EQ(prepared.At(2, 50), kRed);
  EXPECT_EQ(prepared.At(prepared.width - 3, 50), kBlue);
  EXPECT_EQ(prepared.At(prepared.width / 2 - 3, 50), kRed);
  EXPECT_EQ(prepared.At(prepared.width / 2 + 3, 50), kBlue);
}

TEST(FrameComposition, CancelledOnTheWayGivesNothing) {
  const Image upright = Upright({400, 300}, kRed);
  std::atomic<bool> cancel{true};
  const PhotoPlacing placing = PlacePhoto({400, 300}, {0, 0, 192, 108}, FitMode::Fit, MotionMode::None);
  EXPECT_TRUE(PreparePlaced(upright, placing, &cancel).Empty());
  const PlacedPhoto placed = Placed(upright, {0, 0, 192, 108}, FitMode::Fit, MotionMode::PanZoom);
  const ComposedFrame composed = ComposeFrame(kArea, {placed}, {BackgroundMode::Blurred, MotionMode::PanZoom},
                                              kFirstMotionTurn, &cancel);
  EXPECT_TRUE(composed.frame.Empty());
  EXPECT_TRUE(composed.moving.empty());
}

}  // namespace
}  // namespace dalvane::core
