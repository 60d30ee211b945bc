// The pan-and-zoom path: inside the photo, the place's shape, a zoom of at
// most kMotionRoom, smooth in time, and the turns' alternations.
#include "saver/core/motion/PanZoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dalvane::core {
namespace {

struct Shape {
  const char* name;
  fx::Size photo;  // prepared for the place, kMotionRoom larger at least
  fx::Size place;
};

const Shape kShapes[] = {
    {"landscape on 16:9", {2208, 1656}, {1920, 1080}},
    {"exactly the room", {2208, 1242}, {1920, 1080}},
    {"portrait filling 16:9", {2208, 3312}, {1920, 1080}},
    {"panorama", {6624, 1242}, {1920, 1080}},
    {"portrait fitted in its place", {700, 1050}, {608, 912}},
    {"tiny", {12, 9}, {10, 7}},
};

TEST(PanZoom, ViewStaysInsideThePhotoWithThePlacesShapeAndZoomsAtMostTheRoom) {
  for (const Shape& shape : kShapes) {
    for (unsigned turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE(std::string(shape.name) + " turn " + std::to_string(turn));
      const MotionPlan plan = PlanMotion(shape.photo, shape.place, turn);
      double smallest = 1e9, largest = 0;
      for (int step = 0; step <= 100; ++step) {
        const ViewRect v = ViewAt(plan, step / 100.0);
        EXPECT_GE(v.left, -1e-9);
        EXPECT_GE(v.top, -1e-9);
        EXPECT_LE(v.left + v.width, shape.photo.width + 1e-9);
        EXPECT_LE(v.top + v.height, shape.photo.height + 1e-9);
        EXPECT_NEAR(v.width / v.height, static_cast<double>(shape.place.width) / shape.place.height, 1e-9);
        smallest = std::min(smallest, v.width);
        largest = std::max(largest, v.width);
      }
      EXPECT_NEAR(largest / smallest, kMotionRoom, 1e-9);
    }
  }
}

// A frame scales the view by 0.87 to 1.0 when the photo is prepared as the room asks.
TEST(PanZoom, PreparedAsAskedAFrameScalesBetweenTheRoomAndOne) {
  const MotionPlan plan = PlanMotion({2208, 1242}, {1920, 1080}, 0);
  EXPECT_NEAR(1920 / ViewAt(plan, 0).width, 1 / kMotionRoom, 1e-9);
  EXPECT_NEAR(1920 / ViewAt(plan, 1).width, 1.0, 1e-9);
}

// A frame shown at any moment lies as far along as that moment: the view at
// nearby moments is near, so a late frame never jumps (the largest step of a
// 60 Hz frame over a nine-second path is under a pixel of the screen, even
// for a portrait far taller than its place).
TEST(PanZoom, TheViewMovesSmoothlyAndHoldsAtTheEnd) {
  const MotionPlan plan = PlanMotion({2208, 3312}, {1920, 1080}, 1);
  const int frames = 9 * 60;
  double largestStep = 0;
  ViewRect before = ViewAt(plan, 0);
  for (int f = 1; f <= frames; ++f) {
    const ViewRect now = ViewAt(plan, static_cast<double>(f) / frames);
    const double scale = 1920 / now.width;  // photo pixels to screen pixels
    largestStep = std::max({largestStep, std::abs(now.left - before.left) * scale,
                            std::abs(now.top - before.top) * scale,
                            std::abs(now.width - before.width) * scale});
    before = now;
  }
  EXPECT_LT(largestStep, 1.0);
  EXPECT_GT(largestStep, 0.0);
  EXPECT_EQ(ViewAt(plan, 1.0), ViewAt(plan, 3.0)) << "a late next photo: the view holds";
  EXPECT_EQ(ViewAt(plan, 0.0), ViewAt(plan, -1.0));
}

TEST(PanZoom, TurnsAlternateTheZoomAndReverseThePanAndPortraitsPanUpAndDown) {
  struct Case {
    unsigned turn;
    bool zoomIn;
    bool forward;  // the pan goes from the start of the axis towards its end
  };
  for (const Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}, Case{3, false, false}}) {
    SCOPED_TRACE(c.turn);
    const MotionPlan portrait = PlanMotion({2208, 3312}, {1920, 1080}, c.turn);
    EXPECT_EQ(portrait.axis, PanAxis::Vertical);
    EXPECT_EQ(portrait.zoomIn, c.zoomIn);
    const ViewRect start = ViewAt(portrait, 0), end = ViewAt(portrait, 1);
    EXPECT_EQ(start.top < end.top, c.forward);
    EXPECT_EQ(start.width > end.width, c.zoomIn);
    EXPECT_NEAR(start.left + start.width / 2, 2208 / 2.0, 1e-9) << "centred across";
  }
  EXPECT_EQ(PlanMotion({6624, 1242}, {1920, 1080}, 0).axis, PanAxis::Horizontal);
}

}  // namespace
}  // namespace dalvane::core
