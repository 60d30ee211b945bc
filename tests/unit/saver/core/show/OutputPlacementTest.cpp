// A compositor's outputs placed in the show's frame, on made-up output lists.
#include "saver/core/show/OutputPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::core {
namespace {

struct PlacementCase {
  std::string name;
  std::vector<OutputReport> reports;
  fx::Size frame;
  std::vector<PlacedOutput> expected;
  std::size_t primary;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class PlaceOutputsTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceOutputsTest, GivesEachOutputAnAreaOfItsBuffersSize) {
  const PlacementCase& c = GetParam();
  const OutputPlacement placement = PlaceOutputs(c.reports);
  EXPECT_EQ(placement.frame, c.frame);
  EXPECT_EQ(placement.outputs, c.expected);
  EXPECT_EQ(placement.primary, c.primary);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PlaceOutputsTest,
    ::testing::Values(
        PlacementCase{"None", {}, {0, 0}, {}, 0},
        PlacementCase{"One", {{7, {0, 0, 1920, 1080}, {1920, 1080}}}, {1920, 1080}, {{7, {0, 0, 1920, 1080}}}, 0},
        // The test rig's two heads: each keeps its own size, side by side as on the desktop.
        PlacementCase{"TwoOfDifferentSizes",
                      {{1, {0, 0, 1920, 1080}, {1920, 1080}}, {2, {1920, 0, 3200, 1024}, {1280, 1024}}},
                      {3200, 1080},
                      {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 3200, 1024}}},
                      0},
        // Scale 1.5: a 1920 x 1080 mode is 1280 x 720 logical pixels; the
        // buffers keep the mode's size.
        PlacementCase{"FractionalScale", {{1, {0, 0, 1280, 720}, {1920, 1080}}}, {1920, 1080},
                      {{1, {0, 0, 1920, 1080}}}, 0},
        // A scale-2 laptop left of a scale-1 monitor: positions are doubled, so
        // the monitor lies past the laptop's buffers, never on them.
        PlacementCase{"MixedScales",
                      {{1, {0, 0, 1280, 800}, {2560, 1600}}, {2, {1280, 0, 3200, 1080}, {1920, 1080}}},
                      {4480, 1600},
                      {{1, {0, 0, 2560, 1600}}, {2, {2560, 0, 4480, 1080}}},
                      0},
        // Scale 1.5 beside scale 1: the whole factor 2 leaves a gap rather than an overlap.
        PlacementCase{"FractionalBesidePlain",
                      {{1, {0, 0, 1280, 720}, {1920, 1080}}, {2, {1280, 0, 2560, 1024}, {1280, 1024}}},
                      {3840, 1080},
                      {{1, {0, 0, 1920, 1080}}, {2, {2560, 0, 3840, 1024}}},
                      0},
        // Desktop coordinates left of and above the origin: the frame starts at
        // the top-left output; the primary is the one at the origin.
        PlacementCase{"LeftOfOrigin",
                      {{1, {0, 0, 1920, 1080}, {1920, 1080}}, {2, {-1280, -200, 0, 824}, {1280, 1024}}},
                      {3200, 1280},
                      {{1, {1280, 200, 3200, 1280}}, {2, {0, 0, 1280, 1024}}},
                      0},
        PlacementCase{"NoneAtOriginTakesTheFirst",
                      {{4, {100, 0, 1124, 768}, {1024, 768}}, {5, {1124, 0, 2148, 768}, {1024, 768}}},
                      {2048, 768},
                      {{4, {0, 0, 1024, 768}}, {5, {1024, 0, 2048, 768}}},
                      0},
        PlacementCase{"PrimaryNotFirst",
                      {{4, {1920, 0, 3200, 1024}, {1280, 1024}}, {5, {0, 0, 1920, 1080}, {1920, 1080}}},
                      {3200, 1080},
                      {{4, {1920, 0, 3200, 1024}}, {5, {0, 0, 1920, 1080}}},
                      1},
        // swaylock-plugin gives every output the origin: no clones, each
        // its own place, so each shows a whole picture of its own shape.
        PlacementCase{"AllAtTheOrigin",
                      {{1, {0, 0, 1920, 1080}, {1920, 1080}}, {2, {0, 0, 1280, 1024}, {1280, 1024}},
                       {3, {0, 0, 800, 600}, {800, 600}}},
                      {4000, 1080},
                      {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 3200, 1024}}, {3, {3200, 0, 4000, 600}}},
                      0},
        PlacementCase{"MirroredOfOneSize",
                      {{1, {0, 0, 1920, 1080}, {1920, 1080}}, {2, {0, 0, 1920, 1080}, {1920, 1080}}},
                      {3840, 1080},
                      {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 3840, 1080}}},
                      0},
        // Only the one that overlaps moves; the others keep their places.
        PlacementCase{"OnePartlyOverTheOther",
                      {{1, {0, 0, 1920, 1080}, {1920, 1080}}, {2, {1000, 500, 2280, 1524}, {1280, 1024}},
                       {3, {0, 1080, 1920, 2160}, {1920, 1080}}},
                      {3200, 2160},
                      {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 3200, 1024}}, {3, {0, 1080, 1920, 2160}}},
                      0},
        // An output still waiting for its mode or its logical size is left out.
        PlacementCase{"NotYetDescribed",
                      {{1, {0, 0, 1920, 1080}, {1920, 1080}}, {2, {1920, 0, 3200, 1024}, {0, 0}},
                       {3, {0, 0, 0, 0}, {1280, 1024}}},
                      {1920, 1080},
                      {{1, {0, 0, 1920, 1080}}},
                      0}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(OutputPlacement, MonitorsAndHitTest) {
  const OutputPlacement placement =
      PlaceOutputs({{1, {1920, 0, 3200, 1024}, {1280, 1024}}, {2, {0, 0, 1920, 1080}, {1920, 1080}}});
  const MonitorSet set = placement.Monitors();
  ASSERT_EQ(set.monitors.size(), 2u);
  EXPECT_EQ(set.monitors[0], (fx::Rect{1920, 0, 3200, 1024}));
  EXPECT_EQ(set.primary, 1u);
  // The layout puts the primary first, as with X's monitors.
  const MonitorLayout layout = LayOutMonitors(placement.frame.width, placement.frame.height, set);
  ASSERT_EQ(layout.monitors.size(), 2u);
  EXPECT_EQ(layout.monitors[0].area, (fx::Rect{0, 0, 1920, 1080}));
  ASSERT_NE(placement.OutputAt(1920, 0), nullptr);
  EXPECT_EQ(placement.OutputAt(1920, 0)->id, 1u);
  EXPECT_EQ(placement.OutputAt(1919, 1079)->id, 2u);
  // Below the smaller output: no output there.
  EXPECT_EQ(placement.OutputAt(2000, 1050), nullptr);
}

}  // namespace
}  // namespace dalvane::core
