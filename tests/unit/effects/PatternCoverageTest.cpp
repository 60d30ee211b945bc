// How often each pattern copies each block, its length, and where it starts
// and ends, on grids of many shapes.
#include <gtest/gtest.h>

#include "Fakes.h"

namespace dalvane::fx::test {
namespace {

// Runs patterns on grids given only as columns and rows, and checks what they recorded: total
// paced steps, copies per block, and the first and last block. Most tests turn the visits of a
// pattern into a table of counts with CopyCounts and compare it with a fixed number, a rule or a
// known gap. Visits name blocks as column, row from 1, while the tables are indexed row first from
// 0, so each lookup subtracts one and swaps the order.
bool Between(int value, int low, int high) { return value >= low && value <= high; }

// Adds band steps to block visits because pattern 34 moves whole bands and records no visits: on
// 76 rows its length is 76 * 79 / 2 = 3002, all of it band steps. The fixed seed makes a run
// repeatable.
int PacedSteps(int pattern, int cols, int rows) {
  SeededRandom random(3);
  VisitRecorder recorder(random);
  recorder.Run(pattern, GridOf(cols, rows));
  return static_cast<int>(recorder.visits.size()) + recorder.bandSteps;
}

// The lengths follow from the copies per block: one copy each on 101 x 76 is 7676, two are 15352.
// Pattern 24 reaches only 4 * Quarter(101) = 100 columns, hence 7600; pattern 5 on 129 x 97 copies
// column 65 twice, hence 12513 + 97 = 12610.
TEST(PatternSteps, MatchTheKnownLengthsOnScreenGrids) {
  // Paced steps on the 101 x 76 grid (800 x 600) and the 129 x 97 grid (1024 x 768); 0 where unknown.
  const int steps[37][2] = {
      {0, 0},         {7676, 12513},  {7676, 12513},  {7676, 12513},  {7676, 12513},  {0, 12610},
      {0, 12707},     {0, 12642},     {0, 19092},     {7676, 12513},  {7676, 12513},  {7676, 12513},
      {7676, 12513},  {7676, 12513},  {7676, 12513},  {7676, 12513},  {7676, 12513},  {7676, 12513},
      {7676, 12513},  {15352, 25026}, {15352, 25026}, {7777, 12642},  {7775, 12640},  {9950, 16178},
      {7600, 12416},  {7676, 12384},  {7600, 12416},  {7676, 12384},  {7700, 12544},  {7650, 12480},
      {7804, 12676},  {15352, 25026}, {7676, 12513},  {7676, 12513},  {3002, 4850},   {7676, 12513},
      {8164, 13250}};
  // Row 0 of the table is a filler that lets the pattern number be the index.
  for (int pattern = 1; pattern <= 36; ++pattern) {
    if (steps[pattern][0] != 0) {
      EXPECT_EQ(PacedSteps(pattern, 101, 76), steps[pattern][0]) << "pattern " << pattern;
    }
    // Checked without a test for 0, so a new row needs a real length for this grid even when the
    // other one is unknown.
    EXPECT_EQ(PacedSteps(pattern, 129, 97), steps[pattern][1]) << "pattern " << pattern;
  }
}

// Patterns that copy every block of any grid the same number of times.
TEST(PatternCoverage, UniformPatternsCoverEveryBlockOnAnyShape) {
  // Single blocks, single rows and columns, wide and tall grids, and counts up to and beyond 255,
  // where a counter of 8 bits would wrap.
  const std::pair<int, int> shapes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {7, 5}, {5, 9},  {1, 6},
                                        {6, 1}, {13, 8}, {254, 3}, {3, 255}, {255, 255}, {481, 2}};
  struct Uniform {
    int pattern;
    int times;
  };
  const Uniform uniform[] = {{1, 1},  {2, 1},  {3, 1},  {4, 1},  {9, 1},  {10, 1}, {11, 1}, {12, 1},
                             {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 2}, {20, 2},
                             {31, 2}, {32, 1}, {33, 1}, {35, 1}};
  for (const auto& [cols, rows] : shapes) {
    for (const Uniform& u : uniform) {
      const auto counts = CopyCounts(VisitsOf(u.pattern, cols, rows), cols, rows);
      int wrong = 0;
      // Wrong blocks are summed over the grid, so a broken pattern gives one failure per shape
      // instead of one per block.
      for (const auto& row : counts) wrong += static_cast<int>(std::count_if(row.begin(), row.end(), [&](int n) { return n != u.times; }));
      EXPECT_EQ(wrong, 0) << "pattern " << u.pattern << " on " << cols << "x" << rows;
    }
  }
}

// Patterns whose count per block follows a short rule of its row or column.
TEST(PatternCoverage, PerBlockCountsFollowEachPatternsRule) {
  using Rule = int (*)(int c, int r, int cols, int rows);
  // The rule is a plain function pointer, so the lambdas in the table cannot capture anything; the
  // grid's size has to come in as arguments. Column and row count from 1.
  struct Counted {
    int pattern;
    Rule times;
  };
  const Counted rules[] = {
      // Columns C - h to h + 1 twice.
      {5, [](int c, int, int cols, int) { return Between(c, cols - Half(cols), Half(cols) + 1) ? 2 : 1; }},
      // Columns h to C - h twice.
      {6, [](int c, int, int cols, int) { return Between(c, Half(cols), cols - Half(cols)) ? 2 : 1; }},
      {7, [](int, int r, int, int rows) { return Between(r, rows - Half(rows), Half(rows) + 1) ? 2 : 1; }},
      // Rows 1 to R - h twice, rows h to R once, both ranges three times.
      {8, [](int, int r, int, int rows) { return (r <= rows - Half(rows) ? 2 : 0) + (r >= Half(rows) ? 1 : 0); }},
      // Strips and halves leave the columns or rows past the rounded split out.
      {24, [](int c, int, int cols, int) { return c <= 4 * Quarter(cols) ? 1 : 0; }},
      {25, [](int, int r, int, int rows) { return r <= 4 * Quarter(rows) ? 1 : 0; }},
      {26, [](int c, int, int cols, int) { return c <= 2 * Half(cols) ? 1 : 0; }},
      {27, [](int, int r, int, int rows) { return r <= 2 * Half(rows) ? 1 : 0; }},
  };
  // Odd counts are here in both kinds, as the tie rule sends them different ways: Half(5) = 2
  // falls short of the middle and Half(7) = 4 passes it. With 3 columns the doubled range of
  // pattern 6 runs from 2 to 1, so it is empty and each column is copied once.
  const std::pair<int, int> shapes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 5}, {6, 6}, {7, 4}, {4, 9},
                                        {10, 1}, {1, 10}, {101, 76}, {129, 97}, {23, 31}};
  for (const auto& [cols, rows] : shapes) {
    for (const Counted& rule : rules) {
      const auto counts = CopyCounts(VisitsOf(rule.pattern, cols, rows), cols, rows);
      int wrong = 0;
      for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
          // The comparison adds 1 for a mismatch and 0 for a match.
          wrong += counts[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] != rule.times(c, r, cols, rows);
        }
      }
      EXPECT_EQ(wrong, 0) << "pattern " << rule.pattern << " on " << cols << "x" << rows;
    }
  }
}

// Grids wider than high (any screen) leave nothing out with the patterns
// whose counts vary from block to block.
TEST(PatternCoverage, LandscapeGridsGetEveryBlockFromTheRemainingPatterns) {
  // Each shape must have more columns than rows: pattern 36 leaves blocks out on a tall grid such
  // as 3 x 5.
  const std::pair<int, int> shapes[] = {{4, 3}, {101, 76}, {129, 97}, {161, 129}, {481, 271}, {8, 1}};
  for (const auto& [cols, rows] : shapes) {
    for (int pattern : {5, 6, 7, 8, 21, 22, 23, 30, 36}) {
      const auto counts = CopyCounts(VisitsOf(pattern, cols, rows), cols, rows);
      int missing = 0;
      // Only a count of 0 is an error here; repeats are expected and not looked at.
      for (const auto& row : counts) missing += static_cast<int>(std::count(row.begin(), row.end(), 0));
      EXPECT_EQ(missing, 0) << "pattern " << pattern << " on " << cols << "x" << rows;
    }
  }
}

struct BlockCount {
  int pattern, cols, rows, c, r, times;
};

TEST(PatternCoverage, KnownRepeatsAndGaps) {
  // Many rows sit on both sides of a limit. Pattern 8 on 97 rows copies rows 1 to 49 twice and 48
  // to 97 once, so row 47 has 2, row 48 has 3 and row 50 has 1. Pattern 24 loses column 101 of
  // 101, but keeps column 31 of 31, because Quarter(31) rounds up to 8 and 4 * 8 reaches past the
  // edge.
  const BlockCount cases[] = {
      {21, 101, 76, 1, 1, 26},  {22, 101, 76, 101, 1, 24}, {23, 101, 76, 50, 38, 8},
      {24, 101, 76, 101, 1, 0}, {24, 101, 76, 100, 76, 1}, {26, 101, 76, 101, 40, 0},
      {29, 101, 76, 5, 76, 0},  {29, 101, 76, 101, 26, 0}, {29, 101, 76, 101, 50, 0},
      {29, 101, 76, 101, 25, 1}, {29, 101, 76, 101, 51, 1}, {25, 129, 97, 60, 97, 0},
      {27, 129, 97, 1, 97, 0},  {24, 31, 23, 31, 1, 1},    {28, 101, 76, 1, 39, 2},
      {5, 129, 97, 65, 1, 2},   {8, 129, 97, 1, 48, 3},    {8, 129, 97, 1, 47, 2},
      {8, 129, 97, 1, 50, 1},   {30, 4, 3, 3, 1, 3},
      // A tall grid with an odd column count keeps its middle column out of pattern 36.
      {36, 3, 5, 2, 2, 0},      {36, 3, 5, 2, 4, 0},       {36, 3, 5, 2, 1, 1},
  };
  for (const BlockCount& b : cases) {
    const auto counts = CopyCounts(VisitsOf(b.pattern, b.cols, b.rows), b.cols, b.rows);
    EXPECT_EQ(counts[static_cast<std::size_t>(b.r - 1)][static_cast<std::size_t>(b.c - 1)], b.times)
        << "pattern " << b.pattern << " on " << b.cols << "x" << b.rows << " block " << b.c << "," << b.r;
  }
}

TEST(PatternCoverage, CopiesOnTinyGrids) {
  struct Total {
    int pattern, cols, rows, copies;
  };
  // The zeros come from fractions that round to nothing: Half(1), Quarter(1) and Quarter(2) are
  // all 0, so a pattern built from halves or quarters has no strip to copy. The last entry is a
  // full-size grid, 2 * 161 * 129 = 41538.
  const Total totals[] = {
      {19, 1, 1, 2}, {20, 1, 1, 2}, {21, 1, 1, 2}, {30, 1, 1, 2}, {31, 1, 1, 2}, {22, 1, 1, 3}, {23, 1, 1, 3},
      {32, 1, 1, 1}, {33, 1, 1, 1}, {35, 1, 1, 1}, {24, 1, 1, 0}, {25, 1, 1, 0}, {26, 1, 1, 0}, {27, 1, 1, 0},
      {28, 1, 1, 0}, {29, 1, 1, 0}, {36, 1, 1, 0}, {23, 1, 3, 8}, {23, 3, 1, 11}, {24, 2, 9, 0}, {25, 9, 2, 0},
      {26, 1, 9, 0}, {27, 9, 1, 0}, {28, 1, 9, 0}, {29, 9, 1, 0}, {36, 1, 9, 0}, {31, 161, 129, 41538},
  };
  for (const Total& t : totals) {
    EXPECT_EQ(VisitsOf(t.pattern, t.cols, t.rows).size(), static_cast<std::size_t>(t.copies))
        << "pattern " << t.pattern << " on " << t.cols << "x" << t.rows;
  }
}

TEST(PatternCoverage, OneRowAndOneColumnGridsEndAndCoverThemselvesUnderCornersToCentre) {
  // Only the first entry needs to name std::pair; it fixes the element type for the bare braces
  // after it.
  for (const auto& [cols, rows] : {std::pair{1, 1}, {3, 1}, {1, 3}, {255, 1}, {1, 255}, {2, 2}}) {
    const auto counts = CopyCounts(VisitsOf(23, cols, rows), cols, rows);
    for (const auto& row : counts) EXPECT_EQ(std::count(row.begin(), row.end(), 0), 0) << cols << "x" << rows;
  }
}

TEST(PatternCoverage, FirstAndLastBlocksOnTheEightHundredGrid) {
  struct Ends {
    int pattern;
    Visit first, last;
  };
  // Some ends show the split: with Half(101) = 50, pattern 5 finishes in column 101 - 50 = 51 and
  // pattern 6 starts in column 50. Pattern 22 starts in column 101 - 76 = 25, and pattern 24
  // finishes in column 100, the last its four strips reach.
  const Ends ends[] = {
      {1, {1, 1}, {101, 76}},  {2, {101, 1}, {1, 76}},   {3, {1, 1}, {101, 76}},   {4, {1, 76}, {101, 1}},
      {5, {1, 1}, {51, 76}},   {6, {50, 1}, {101, 76}},  {7, {1, 1}, {101, 38}},   {8, {1, 38}, {101, 76}},
      {9, {1, 1}, {1, 76}},    {10, {1, 1}, {101, 76}},   {11, {1, 1}, {101, 76}},  {12, {1, 1}, {100, 76}},
      {13, {1, 1}, {1, 76}},   {14, {1, 1}, {100, 1}},   {15, {1, 1}, {101, 76}},  {16, {1, 76}, {101, 1}},
      {17, {101, 1}, {1, 76}}, {18, {101, 76}, {1, 1}},  {19, {1, 1}, {1, 1}},     {20, {101, 1}, {101, 1}},
      {21, {76, 1}, {101, 76}}, {22, {25, 1}, {101, 1}}, {24, {1, 1}, {100, 1}},   {25, {1, 1}, {1, 76}},
      {26, {1, 1}, {100, 1}},  {27, {1, 1}, {1, 76}},   {29, {50, 25}, {101, 76 - 1}}, {30, {1, 1}, {51, 51}},
      {33, {1, 1}, {101, 76}}, {35, {2, 2}, {100, 76}}, {36, {1, 1}, {50, 27}},
  };
  for (const Ends& e : ends) {
    const auto visits = VisitsOf(e.pattern, 101, 76);
    // Must come before front() and back(), which are undefined on an empty vector. A failure here
    // ends the whole test, so the patterns after it go unchecked.
    ASSERT_FALSE(visits.empty()) << "pattern " << e.pattern;
    EXPECT_EQ(visits.front(), e.first) << "pattern " << e.pattern << " first";
    EXPECT_EQ(visits.back(), e.last) << "pattern " << e.pattern << " last";
  }
}

}  // namespace
}  // namespace dalvane::fx::test
