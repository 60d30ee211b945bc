// The random patterns: which entry each draw takes out of the list.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "effects/RemovalList.h"

namespace dalvane::fx::test {
namespace {

// The list as described: entries move up one place when one is removed.
std::vector<std::size_t> ReferenceTakes(std::size_t count, const std::vector<std::size_t>& draws) {
  // Erasing by position closes the gap, so a later draw counts only the entries still there. With
  // count 3 and draws 1, 1, 0 the list goes 0 1 2, then 0 2, then 0, and the takes are 1, 2, 0.
  std::vector<std::size_t> list(count);
  for (std::size_t i = 0; i < count; ++i) list[i] = i;
  std::vector<std::size_t> taken;
  for (std::size_t draw : draws) {
    taken.push_back(list[draw]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(draw));
  }
  return taken;
}

TEST(RemovalList, TakesTheSameEntriesAsAShiftingList) {
  for (std::size_t count : {1u, 2u, 7u, 63u, 64u, 65u, 128u, 1000u, 12513u}) {
    std::mt19937 engine(static_cast<unsigned>(count));
    std::vector<std::size_t> draws;
    // The modulus shrinks with the list, so a draw is below the number of entries left and both
    // lists can index with it. The last draw is 0.
    for (std::size_t left = count; left > 0; --left) draws.push_back(engine() % left);
    RemovalList list(count);
    std::vector<std::size_t> taken;
    for (std::size_t draw : draws) taken.push_back(list.TakeAt(draw));
    EXPECT_EQ(taken, ReferenceTakes(count, draws)) << count << " entries";
    EXPECT_TRUE(list.Empty());
  }
}

struct DrawCase {
  const char* name;
  std::function<std::uint32_t(std::uint32_t)> draw;
  int pattern;
  const char* order;  // on a 2 x 2 grid
};

TEST(RandomPatterns, ListOrderDecidesWhatEachDrawTakes) {
  const DrawCase cases[] = {
      // Columns come first in the line list, then rows.
      {"always first", [](std::uint32_t) { return 0u; }, 31, "1,1 1,2 2,1 2,2 1,1 2,1 1,2 2,2"},
      {"always last", [](std::uint32_t n) { return n - 1; }, 31, "1,2 2,2 1,1 2,1 2,1 2,2 1,1 1,2"},
      // Blocks are listed column by column.
      {"always first", [](std::uint32_t) { return 0u; }, 32, "1,1 1,2 2,1 2,2"},
      {"always last", [](std::uint32_t n) { return n - 1; }, 32, "2,2 2,1 1,2 1,1"},
      {"second, then first", [](std::uint32_t n) { return n > 1 ? 1u : 0u; }, 32, "1,2 2,1 2,2 1,1"},
  };
  // Traced for pattern 31, always last: the lines are column 1, column 2, row 1, row 2, so row 2
  // goes first (1,2 2,2), then row 1, column 2 and column 1. Every block is visited twice, once by
  // its column and once by its row.
  for (const DrawCase& c : cases) {
    ScriptedRandom random(c.draw);
    VisitRecorder recorder(random);
    recorder.Run(c.pattern, GridOf(2, 2));
    EXPECT_EQ(recorder.visits, ParseOrder(c.order)) << "pattern " << c.pattern << ", " << c.name;
  }
}

TEST(RandomPatterns, DrawsBelowTheNumberOfEntriesLeft) {
  std::vector<std::uint32_t> bounds;
  ScriptedRandom random([&](std::uint32_t n) {
    bounds.push_back(n);
    return n / 2;
  });
  VisitRecorder recorder(random);
  recorder.Run(31, GridOf(3, 2));
  // Three columns and two rows make five lines; pattern 32 below draws among six blocks instead.
  // The final bound of 1 shows that a draw is made even when one entry is left.
  EXPECT_EQ(bounds, (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));
  // The recorder still uses the same lambda, which appends to this vector, so the first run's
  // bounds must go.
  bounds.clear();
  recorder.Run(32, GridOf(3, 2));
  EXPECT_EQ(bounds, (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1}));
}

}  // namespace
}  // namespace dalvane::fx::test
