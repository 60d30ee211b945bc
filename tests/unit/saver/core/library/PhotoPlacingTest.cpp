// Where a frame's photos stand and the sizes they are prepared at: named
// cases worked out by hand on a 1920x1080 monitor, then the rules over
// every fit, shape and target.
#include "saver/core/library/PhotoPlacing.h"

#include <gtest/gtest.h>

#include "saver/core/motion/PanZoom.h"

namespace dalvane::core {
namespace {

constexpr fx::Size kArea{1920, 1080};
constexpr fx::Rect kWhole{0, 0, 1920, 1080};
constexpr fx::Size kLandscape{4000, 3000}, kPortrait{3000, 4000}, kPanorama{10000, 1000};

TEST(PhotoPlacing, TargetsAreTheAreaOrItsTwoHalves) {
  EXPECT_EQ(PhotoTargets(kArea, 1), std::vector<fx::Rect>{kWhole});
  EXPECT_EQ(PhotoTargets(kArea, 2), (std::vector<fx::Rect>{{0, 0, 960, 1080}, {960, 0, 1920, 1080}}));
  // An odd width: the halves as wide as each other, a column between them.
  EXPECT_EQ(PhotoTargets({1921, 1080}, 2), (std::vector<fx::Rect>{{0, 0, 960, 1080}, {961, 0, 1921, 1080}}));
}

TEST(PhotoPlacing, OnlyAPortraitThatMayBePairedIsPreparedForAHalf) {
  struct Case {
    const char* name;
    fx::Size photo, area;
    bool pairs;
    fx::Rect target;
  };
  const Case cases[] = {
      {"a portrait on a landscape monitor", kPortrait, kArea, true, {0, 0, 960, 1080}},
      {"pairs off", kPortrait, kArea, false, kWhole},
      {"a landscape photo", kLandscape, kArea, true, kWhole},
      {"a square photo", {2000, 2000}, kArea, true, kWhole},
      {"a portrait monitor", kPortrait, {1080, 1920}, true, {0, 0, 1080, 1920}},
      {"a square monitor", kPortrait, {1200, 1200}, true, {0, 0, 1200, 1200}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreparedTarget(c.photo, c.area, c.pairs), c.target) << c.name;
}

TEST(PhotoPlacing, NamedCases) {
  struct Case {
    const char* name;
    fx::Size photo;
    fx::Rect target;
    FitMode fit;
    MotionMode motion;
    PhotoPlacing expected;
  };
  using enum FitMode;
  constexpr MotionMode kStill = MotionMode::None, kMoving = MotionMode::PanZoom;
  const Case cases[] = {
      {"fit, still: the photo's own size, bars beside it", kLandscape, kWhole, Fit, kStill,
       {{240, 0, 1680, 1080}, {1440, 1080}, {0, 0, 1440, 1080}}},
      {"fit, moving: 1.15 times that", kLandscape, kWhole, Fit, kMoving,
       {{240, 0, 1680, 1080}, {1656, 1242}, {0, 0, 1656, 1242}}},
      {"fill, still: the screen, top and bottom cut", kLandscape, kWhole, Fill, kStill,
       {kWhole, {1920, 1080}, {0, -180, 1920, 1260}}},
      // 2208 x 1656 about the middle; across the pan (down) 1.15 x 1080 kept.
      {"fill, moving: what a view reaches", kLandscape, kWhole, Fill, kMoving,
       {kWhole, {2208, 1242}, {0, -207, 2208, 1449}}},
      // 12420 x 1242, of which a pan's length more than 1.15 screens along it.
      {"fill, moving panorama: cut to its pan", kPanorama, kWhole, Fill, kMoving,
       {kWhole, {2871, 1242}, {-4775, 0, 7645, 1242}}},
      // 2208 x 2944: kept taller than wide, so it pans up and down.
      {"fill, moving portrait: still taller than wide", kPortrait, kWhole, Fill, kMoving,
       {kWhole, {2208, 2209}, {0, -368, 2208, 2576}}},
      {"fit, a portrait in the right half", kPortrait, {960, 0, 1920, 1080}, Fit, kStill,
       {{1035, 0, 1845, 1080}, {810, 1080}, {0, 0, 810, 1080}}},
      {"fill, a portrait in the left half", kPortrait, {0, 0, 960, 1080}, Fill, kStill,
       {{0, 0, 960, 1080}, {960, 1080}, {0, -100, 960, 1180}}},
      {"fill, a moving portrait in a half", kPortrait, {0, 0, 960, 1080}, Fill, kMoving,
       {{0, 0, 960, 1080}, {1104, 1472}, {0, 0, 1104, 1472}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlacePhoto(c.photo, c.target, c.fit, c.motion), c.expected) << c.name;
}

// Over every fit, shape and target: the place lies in the target; a still
// photo is prepared at its place's size and covers it; a moving one leaves
// every view room to shrink by kMotionRoom, keeps its longer side along its
// pan and is never larger than its pan can use.
TEST(PhotoPlacing, RulesHoldForEveryFitShapeAndTarget) {
  const fx::Size photos[] = {kLandscape, kPortrait, kPanorama, {1000, 10000}, {2000, 2000}, {1, 1}, {4032, 3024}};
  const fx::Rect targets[] = {kWhole, {0, 0, 960, 1080}, {961, 0, 1921, 1080}, {0, 0, 1024, 768},
                              {0, 0, 1080, 1920}, {0, 0, 3, 2}};
  for (const FitMode fit : {FitMode::Fit, FitMode::Fill, FitMode::Stretch}) {
    for (const fx::Size photo : photos) {
      for (const fx::Rect& target : targets) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(fit) << " " << photo.width << "x" << photo.height << " in "
                                        << target.Width() << "x" << target.Height() << "+" << target.left);
        const PhotoPlacing still = PlacePhoto(photo, target, fit, MotionMode::None);
        EXPECT_TRUE(fx::Contains(target, still.place));
        EXPECT_FALSE(still.place.Empty());
        EXPECT_EQ(still.prepared, fx::SizeOf(still.place));
        EXPECT_TRUE(fx::Contains(still.scaled, fx::Rect{0, 0, still.prepared.width, still.prepared.height}));

        const PhotoPlacing moving = PlacePhoto(photo, target, fit, MotionMode::PanZoom);
        EXPECT_EQ(moving.place, still.place);
        const fx::Size place = fx::SizeOf(moving.place);
        EXPECT_GE(moving.prepared.width, place.width * kMotionRoom - 1e-6);
        EXPECT_GE(moving.prepared.height, place.height * kMotionRoom - 1e-6);
        EXPECT_TRUE(fx::Contains(moving.scaled, fx::Rect{0, 0, moving.prepared.width, moving.prepared.height}));
        EXPECT_EQ(IsPortrait(moving.prepared), IsPortrait(fx::SizeOf(moving.scaled)));
        const double reach = kMotionRoom * (1 + kLongestPan);
        EXPECT_LE(moving.prepared.width, std::max(place.width * reach, place.height * reach) + 2);
        EXPECT_LE(moving.prepared.height, std::max(place.width * reach, place.height * reach) + 2);
      }
    }
  }
}

}  // namespace
}  // namespace dalvane::core
