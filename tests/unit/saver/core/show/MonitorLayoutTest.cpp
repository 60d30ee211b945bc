// Monitor layout on made-up monitor lists: one frame area per monitor, in the
// show window's coordinates, each with its own picture rectangle and block size.
#include "saver/core/show/MonitorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::core {
namespace {

TEST(MonitorBlockSize, FollowsTheMonitor) {
  struct Case {
    fx::Size screen;
    int block;
  };
  const Case cases[] = {
      {{640, 480}, 5},   {{799, 600}, 5},   {{800, 600}, 8},  {{1024, 768}, 8},   {{1280, 1024}, 8},
      {{2039, 1000}, 8},  // 2040 columns of grid: exactly 255 blocks
      {{2040, 1000}, 9},  {{3840, 2160}, 16}, {{1000, 2100}, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockSizeForScreen(c.screen), c.block) << c.screen.width << "x" << c.screen.height;
  }
}

struct LayoutCase {
  std::string name;
  int width, height;  // the show window
  MonitorSet set;
  std::vector<MonitorArea> expected;  // in turn order, the primary first
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LayOutMonitorsTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayOutMonitorsTest, GivesEachMonitorItsOwnArea) {
  const LayoutCase& c = GetParam();
  const MonitorLayout layout = LayOutMonitors(c.width, c.height, c.set);
  ASSERT_EQ(layout.monitors.size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    const MonitorArea& got = layout.monitors[i];
    const MonitorArea& want = c.expected[i];
    EXPECT_EQ(got.area, want.area) << "monitor " << i;
    EXPECT_EQ(got.picture, want.picture) << "monitor " << i;
    EXPECT_EQ(got.blockSize, want.blockSize) << "monitor " << i;
  }
}

const fx::Rect kXga{0, 0, 1024, 768};

INSTANTIATE_TEST_SUITE_P(
    Monitors, LayOutMonitorsTest,
    ::testing::Values(
        // No monitor list (no Xinerama): the window is the one monitor, as before.
        LayoutCase{"NoList", 1024, 768, {}, {{kXga, kXga, 8}}},
        LayoutCase{"OneMonitor", 800, 600, {0, 0, {{0, 0, 800, 600}}, 0}, {{{0, 0, 800, 600}, {0, 0, 800, 600}, 8}}},
        LayoutCase{"SmallOneMonitor", 640, 480, {0, 0, {{0, 0, 640, 480}}, 0}, {{{0, 0, 640, 480}, {0, 0, 640, 480}, 5}}},
        // Each half gets a whole 4:3 picture instead of one picture across both.
        LayoutCase{"SideBySide",
                   2048,
                   768,
                   {0, 0, {{0, 0, 1024, 768}, {1024, 0, 2048, 768}}, 0},
                   {{kXga, kXga, 8}, {{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 8}}},
        // 5:4 monitors one above the other: bands of 32 rows inside each.
        LayoutCase{"Stacked",
                   1280,
                   2048,
                   {0, 0, {{0, 0, 1280, 1024}, {0, 1024, 1280, 2048}}, 0},
                   {{{0, 0, 1280, 1024}, {0, 32, 1280, 992}, 8}, {{0, 1024, 1280, 2048}, {0, 1056, 1280, 2016}, 8}}},
        // A 16:9 primary (rows cut) beside a small 640 x 480 one (blocks of 5);
        // the window is taller than the small monitor, which keeps its own height.
        LayoutCase{"DifferentSizes",
                   2560,
                   1080,
                   {0, 0, {{0, 0, 1920, 1080}, {1920, 0, 2560, 480}}, 0},
                   {{{0, 0, 1920, 1080}, {0, -180, 1920, 1260}, 8}, {{1920, 0, 2560, 480}, {1920, 0, 2560, 480}, 5}}},
        // Windows: a monitor left of and above the primary puts the virtual
        // screen's corner at (-1280, -200); the window starts there.
        LayoutCase{"NegativeOrigin",
                   3200,
                   1280,
                   {-1280, -200, {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}}, 0},
                   {{{1280, 200, 3200, 1280}, {1280, 20, 3200, 1460}, 8}, {{0, 0, 1280, 1024}, {0, 32, 1280, 992}, 8}}},
        // The primary takes the first turn wherever it stands in the list;
        // the others follow top to bottom, left to right.
        LayoutCase{"PrimaryFirstThenReadingOrder",
                   3072,
                   768,
                   {0, 0, {{2048, 0, 3072, 768}, {1024, 0, 2048, 768}, {0, 0, 1024, 768}}, 1},
                   {{{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 8},
                    {kXga, kXga, 8},
                    {{2048, 0, 3072, 768}, {2048, 0, 3072, 768}, 8}}},
        // Mirrored outputs report the same rectangle twice: one area, and it
        // is the primary if either report is.
        LayoutCase{"MirroredOnce",
                   2048,
                   768,
                   {0, 0, {{1024, 0, 2048, 768}, kXga, kXga}, 2},
                   {{kXga, kXga, 8}, {{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 8}}},
        // A monitor reaching past the window is cut at its edge; one wholly
        // outside, or empty, is left out.
        LayoutCase{"CutAtTheWindow",
                   1024,
                   768,
                   {0, 0, {{0, 0, 1024, 800}, {1024, 0, 2048, 768}, {10, 10, 10, 500}}, 1},
                   {{kXga, kXga, 8}}},
        LayoutCase{"NothingUsable", 1024, 768, {0, 0, {{2000, 0, 3000, 768}}, 0}, {{kXga, kXga, 8}}},
        // A 1024 x 768 panel cloned at the corner of a 16:9 monitor is a
        // mirror: the larger one is kept, and it is the primary now.
        LayoutCase{"ClonedAtCorner",
                   1920,
                   1080,
                   {0, 0, {{0, 0, 1920, 1080}, {0, 0, 1024, 768}}, 1},
                   {{{0, 0, 1920, 1080}, {0, -180, 1920, 1260}, 8}}},
        LayoutCase{"ClonedInsideBesideAnother",
                   2944,
                   1080,
                   {0, 0, {{0, 0, 1920, 1080}, {448, 156, 1472, 924}, {1920, 0, 2944, 768}}, 0},
                   {{{0, 0, 1920, 1080}, {0, -180, 1920, 1260}, 8}, {{1920, 0, 2944, 768}, {1920, 0, 2944, 768}, 8}}},
        // Side by side with 100 columns in common: the primary keeps them.
        LayoutCase{"PartlyOverlapping",
                   1948,
                   768,
                   {0, 0, {{924, 0, 1948, 768}, kXga}, 1},
                   {{kXga, kXga, 8}, {{1024, 0, 1948, 768}, {1024, 37, 1948, 731}, 8}}},
        LayoutCase{"PartlyOverlappingThePrimaryOnTheRight",
                   1948,
                   768,
                   {0, 0, {kXga, {924, 0, 1948, 768}}, 1},
                   {{{924, 0, 1948, 768}, {924, 0, 1948, 768}, 8}, {{0, 0, 924, 768}, {0, 37, 924, 731}, 8}}},
        // Overlapping at a corner: the later monitor keeps the larger of what
        // lies right of the primary (900 x 800) and below it (1000 x 700).
        LayoutCase{"OverlappingCorners",
                   1900,
                   1500,
                   {0, 0, {{0, 0, 1000, 800}, {900, 700, 1900, 1500}}, 0},
                   {{{0, 0, 1000, 800}, {0, 25, 1000, 775}, 8}, {{1000, 700, 1900, 1500}, {1000, 762, 1900, 1438}, 8}}},
        // Reaching below the window: the part on it, as a monitor of its own shape.
        LayoutCase{"PartlyOffScreen",
                   2048,
                   768,
                   {0, 0, {kXga, {1024, 0, 2048, 1024}}, 0},
                   {{kXga, kXga, 8}, {{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 8}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace dalvane::core
