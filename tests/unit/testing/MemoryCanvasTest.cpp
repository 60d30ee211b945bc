// The in-memory canvas: clipped copies, scaling, and whole transitions.
#include <gtest/gtest.h>

#include "testing/MemoryCanvas.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "effects/RunEffect.h"

namespace dalvane::fx {
namespace {

// Every pixel distinct, so a shifted or misplaced copy shows.
MemoryCanvas Numbered(int w, int h) {
  MemoryCanvas canvas(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) canvas.SetPixel(x, y, static_cast<std::uint32_t>(1000 * y + x + 1));
  }
  return canvas;
}

std::uint32_t At(int x, int y) { return static_cast<std::uint32_t>(1000 * y + x + 1); }

struct CopyCase {
  const char* name;
  Rect dst;
  Rect src;
  // Expected value at a few target points; 0 means left untouched.
  std::vector<std::pair<std::pair<int, int>, std::uint32_t>> probes;
};

TEST(MemoryCanvas, CopiesClipAndScale) {
  const CopyCase cases[] = {
      {"one to one", {2, 3, 6, 5}, {2, 3, 6, 5}, {{{2, 3}, At(2, 3)}, {{5, 4}, At(5, 4)}, {{6, 4}, 0}, {{1, 3}, 0}}},
      {"shifted", {0, 0, 2, 2}, {4, 5, 6, 7}, {{{0, 0}, At(4, 5)}, {{1, 1}, At(5, 6)}, {{2, 0}, 0}}},
      {"block beyond the right and bottom edge", {8, 6, 12, 10}, {8, 6, 12, 10},
       {{{9, 7}, At(9, 7)}, {{8, 6}, At(8, 6)}}},
      {"source partly outside on the left", {0, 0, 4, 1}, {-2, 0, 2, 1}, {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, At(0, 0)}}},
      {"destination partly outside on the top", {0, -1, 2, 1}, {0, 3, 2, 5}, {{{0, 0}, At(0, 4)}, {{1, 0}, At(1, 4)}}},
      {"entirely outside", {20, 20, 24, 24}, {20, 20, 24, 24}, {}},
      {"one row stretched over three", {0, 0, 3, 3}, {1, 2, 4, 3},
       {{{0, 0}, At(1, 2)}, {{2, 2}, At(3, 2)}, {{1, 1}, At(2, 2)}}},
      {"two by two shrunk to one", {5, 5, 6, 6}, {0, 0, 2, 2}, {{{5, 5}, At(0, 0)}}},
      {"stretched row below the picture leaves the target", {0, 0, 4, 2}, {0, 8, 4, 9}, {{{0, 0}, 0}, {{3, 1}, 0}}},
  };
  const MemoryCanvas source = Numbered(10, 8);
  for (const CopyCase& c : cases) {
    MemoryCanvas target(10, 8);
    target.CopyRect(c.dst, source, c.src);
    for (const auto& [point, value] : c.probes) {
      EXPECT_EQ(target.Pixel(point.first, point.second), value)
          << c.name << " at " << point.first << "," << point.second;
    }
  }
}

TEST(MemoryCanvas, IgnoresSourcesItCannotRead) {
  MemoryCanvas target(4, 4, 7);
  const RecordingCanvas foreign(Rect{0, 0, 4, 4});
  target.CopyRect(Rect{0, 0, 4, 4}, foreign, Rect{0, 0, 4, 4});
  EXPECT_EQ(target.Pixel(3, 3), 7u);
}

// Whole transitions on an awkward 37 x 23 picture with 5-pixel blocks
// (8 x 5 blocks, odd last column and row): every pattern that covers a
// landscape grid leaves exactly the new picture.
TEST(MemoryCanvas, TransitionsLeaveExactlyTheNewPicture) {
  const MemoryCanvas source = Numbered(37, 23);
  for (int pattern = 0; pattern <= 36; ++pattern) {
    if (pattern >= 24 && pattern <= 29) continue;  // these leave rounded-off lines out by design
    MemoryCanvas target(37, 23);
    QuietEventQueue queue;
    SeededRandom random(11);
    RunEffect(static_cast<std::uint8_t>(pattern), source, target, 5, 100, 0, 0, queue, random);
    int wrong = 0;
    for (int y = 0; y < 23; ++y) {
      for (int x = 0; x < 37; ++x) wrong += target.Pixel(x, y) != source.Pixel(x, y);
    }
    EXPECT_EQ(wrong, 0) << "pattern " << pattern;
  }
}

}  // namespace
}  // namespace dalvane::fx
