// The rule for reusing an output's buffers, on a made-up compositor that
// holds and releases them.
#include "saver/core/show/BufferRing.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

constexpr int kWidth = 640, kHeight = 480;

Damage Of(std::initializer_list<fx::Rect> areas) {
  Damage damage(kWidth, kHeight);
  for (const fx::Rect& area : areas) damage.Add(area);
  return damage;
}

TEST(BufferRing, FirstBufferIsMadeAndFilledWhole) {
  BufferRing ring(kWidth, kHeight);
  const auto draw = ring.Acquire();
  ASSERT_TRUE(draw);
  EXPECT_TRUE(draw->make);
  EXPECT_TRUE(draw->whole);
  EXPECT_FALSE(draw->from);
  // Until it is committed, drawing goes on in it with nothing to catch up.
  const auto again = ring.Acquire();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->index, draw->index);
  EXPECT_FALSE(again->make);
  EXPECT_FALSE(again->whole);
  EXPECT_TRUE(again->catchUp.Empty());
}

// Two buffers taking turns, each catching up on the areas drawn into the other.
TEST(BufferRing, AlternatesAndCatchesUpOnTheOthersDamage) {
  BufferRing ring(kWidth, kHeight);
  ring.Acquire();
  ring.Commit(Of({{0, 0, 100, 100}}));
  auto second = ring.Acquire();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->index, 1u);
  EXPECT_TRUE(second->make);
  EXPECT_EQ(second->from, 0u);
  EXPECT_TRUE(second->whole) << "a new buffer copies all of the current one";
  ring.Commit(Of({{8, 8, 16, 16}}));
  ring.Release(0);
  auto third = ring.Acquire();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->index, 0u);
  EXPECT_FALSE(third->make);
  EXPECT_FALSE(third->whole);
  EXPECT_EQ(third->from, 1u);
  // Caught up by the tile it fell into.
  ASSERT_EQ(third->catchUp.Areas().size(), 1u);
  EXPECT_EQ(third->catchUp.Areas()[0], (fx::Rect{0, 0, Damage::kTile, Damage::kTile}));
  EXPECT_EQ(ring.Count(), 2u);
}

// Never into a buffer the compositor holds: a third is made, then nothing
// until one comes back.
TEST(BufferRing, NeverDrawsIntoAHeldBuffer) {
  BufferRing ring(kWidth, kHeight);
  for (int i = 0; i < 3; ++i) {
    const auto draw = ring.Acquire();
    ASSERT_TRUE(draw) << i;
    EXPECT_EQ(draw->index, static_cast<std::size_t>(i));
    EXPECT_TRUE(draw->make);
    ring.Commit(Of({{0, 0, 1, 1}}));
  }
  EXPECT_FALSE(ring.Acquire()) << "all three held";
  BufferRing two(kWidth, kHeight);
  for (int i = 0; i < 2; ++i) {
    two.Acquire(false);
    two.Commit(Of({{0, 0, 1, 1}}));
  }
  EXPECT_FALSE(two.Acquire(false)) << "a third only when the caller may not wait";
  EXPECT_TRUE(two.Acquire(true));
  ring.Release(1);
  const auto draw = ring.Acquire();
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->index, 1u);
  EXPECT_FALSE(ring.Held(1));
  EXPECT_EQ(draw->from, 2u);
  // Buffer 1 missed only what went into buffer 2.
  EXPECT_EQ(draw->catchUp.Areas().size(), 1u);
}

// A compositor that copies a buffer lets it go while it is still the current
// one: drawing goes on in it, with nothing to catch up on.
TEST(BufferRing, ReusesTheCurrentBufferOnceReleased) {
  BufferRing ring(kWidth, kHeight);
  ring.Acquire();
  ring.Commit(Of({{0, 0, 10, 10}}));
  ring.Release(0);
  const auto draw = ring.Acquire();
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->index, 0u);
  EXPECT_FALSE(draw->from);
  EXPECT_FALSE(draw->whole);
  EXPECT_EQ(ring.Count(), 1u);
}

TEST(BufferRing, PrefersTheFreeBufferWithLessToCatchUp) {
  BufferRing ring(kWidth, kHeight);
  for (int i = 0; i < 3; ++i) {
    ring.Acquire();
    ring.Commit(Of({{i * 100, 0, i * 100 + 1, 1}}));
  }
  // Buffer 0 missed the damage of 1 and 2; buffer 1 only that of 2.
  ring.Release(0);
  ring.Release(1);
  const auto draw = ring.Acquire();
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->index, 1u);
}

// Between transitions only the current buffer is kept; the next drawing
// makes the other again and copies all of the current one into it.
TEST(BufferRing, SparesGoBetweenTransitionsAndComeBackWhole) {
  BufferRing ring(kWidth, kHeight);
  ring.Acquire();
  ring.Commit(Of({{0, 0, 10, 10}}));
  ring.Acquire();
  ring.Commit(Of({{0, 0, 10, 10}}));
  EXPECT_TRUE(ring.Spares().empty()) << "both held";
  ring.Release(0);
  ASSERT_EQ(ring.Spares(), std::vector<std::size_t>{0});
  ring.Drop(0);
  ring.Drop(1);  // the current one stays
  EXPECT_EQ(ring.Count(), 1u);
  EXPECT_TRUE(ring.Spares().empty());
  const auto draw = ring.Acquire();
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->index, 0u) << "the dropped place is made again before the ring grows";
  EXPECT_TRUE(draw->make);
  EXPECT_TRUE(draw->whole);
  EXPECT_EQ(draw->from, 1u);
  EXPECT_EQ(ring.Count(), 2u);
}

// Tiles a block touches, merged along rows, cut to the area's edges.
// Memory for another buffer refused: the ring waits for the ones it has.
TEST(BufferRing, ARefusedBufferLeavesTheRingAtTheBuffersItHas) {
  BufferRing ring(kWidth, kHeight);
  ring.Acquire();
  ring.Commit(Of({{0, 0, 10, 10}}));
  const auto second = ring.Acquire();
  ASSERT_TRUE(second && second->make);
  ring.Refused(second->index);
  EXPECT_EQ(ring.Count(), 1u);
  EXPECT_FALSE(ring.Drawing());
  EXPECT_FALSE(ring.Acquire(true)) << "the one buffer is held: wait for it";
  ring.Release(0);
  const auto draw = ring.Acquire(true);
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->index, 0u);
  EXPECT_FALSE(draw->make);
  // Refused the first buffer of all: nothing to draw into.
  BufferRing none(kWidth, kHeight);
  none.Refused(none.Acquire()->index);
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_FALSE(none.Acquire(true));
}

TEST(Damage, TilesMergedIntoRowRuns) {
  Damage damage(100, 70);
  EXPECT_TRUE(damage.Empty());
  damage.Add({5, 5, 13, 13});    // tile (0, 0)
  damage.Add({40, 10, 48, 18});  // tile (1, 0): joins the run
  damage.Add({90, 65, 120, 90}); // tiles (2, 2) and (3, 2), cut to the area
  damage.Add({10, 10, 10, 50});  // empty
  const std::vector<fx::Rect> expected = {{0, 0, 64, 32}, {64, 64, 100, 70}};
  EXPECT_EQ(damage.Areas(), expected);
  Damage more(100, 70);
  more.Add({0, 40, 1, 41});
  damage.Add(more);
  EXPECT_EQ(damage.Areas().size(), 3u);
  damage.Clear();
  EXPECT_TRUE(damage.Empty());
  damage.AddAll();
  const std::vector<fx::Rect> all = {{0, 0, 100, 32}, {0, 32, 100, 64}, {0, 64, 100, 70}};
  EXPECT_EQ(damage.Areas(), all);
}

}  // namespace
}  // namespace dalvane::core
