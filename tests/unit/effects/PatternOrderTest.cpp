// Exact visiting orders on small grids, worked out by hand.
#include <gtest/gtest.h>

#include "Fakes.h"

namespace dalvane::fx::test {
namespace {

struct OrderCase {
  int pattern;
  int cols;
  int rows;
  const char* order;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << "pattern " << c.pattern << " on " << c.cols << "x" << c.rows;
}

class PatternOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(PatternOrder, VisitsBlocksInExactOrder) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(VisitsOf(c.pattern, c.cols, c.rows), ParseOrder(c.order));
}

// Four columns and three rows: half(4) = 2, half(3) = 2, quarter = 1, third(3) = 1.
INSTANTIATE_TEST_SUITE_P(
    FourByThree, PatternOrder,
    testing::Values(
        OrderCase{1, 4, 3, "1,1 1,2 1,3 2,1 2,2 2,3 3,1 3,2 3,3 4,1 4,2 4,3"},
        OrderCase{2, 4, 3, "4,1 4,2 4,3 3,1 3,2 3,3 2,1 2,2 2,3 1,1 1,2 1,3"},
        OrderCase{3, 4, 3, "1,1 2,1 3,1 4,1 1,2 2,2 3,2 4,2 1,3 2,3 3,3 4,3"},
        OrderCase{4, 4, 3, "1,3 2,3 3,3 4,3 1,2 2,2 3,2 4,2 1,1 2,1 3,1 4,1"},
        OrderCase{5, 4, 3, "1,1 1,2 1,3 4,1 4,2 4,3 2,1 2,2 2,3 3,1 3,2 3,3 3,1 3,2 3,3 2,1 2,2 2,3"},
        OrderCase{6, 4, 3, "2,1 2,2 2,3 2,1 2,2 2,3 3,1 3,2 3,3 1,1 1,2 1,3 4,1 4,2 4,3"},
        OrderCase{7, 4, 3,
                  "1,1 2,1 3,1 4,1 1,3 2,3 3,3 4,3 1,2 2,2 3,2 4,2 1,2 2,2 3,2 4,2 1,3 2,3 3,3 4,3 1,1 2,1 3,1 4,1"},
        OrderCase{8, 4, 3, "1,1 2,1 3,1 4,1 1,2 2,2 3,2 4,2 1,1 2,1 3,1 4,1 1,3 2,3 3,3 4,3"},
        OrderCase{9, 4, 3, "1,1 4,2 1,3 2,1 3,2 2,3 3,1 2,2 3,3 4,1 1,2 4,3"},
        OrderCase{10, 4, 3, "1,1 2,3 3,1 4,3 1,2 2,2 3,2 4,2 1,3 2,1 3,3 4,1"},
        OrderCase{11, 4, 3, "1,1 1,3 2,1 2,3 3,1 3,3 4,1 4,3 1,2 2,2 3,2 4,2"},
        OrderCase{12, 4, 3, "1,1 3,1 1,2 3,2 1,3 3,3 2,1 4,1 2,2 4,2 2,3 4,3"},
        OrderCase{13, 4, 3, "1,1 1,3 2,1 2,3 3,1 3,3 4,1 4,3 4,2 3,2 2,2 1,2"},
        OrderCase{14, 4, 3, "1,1 3,1 1,2 3,2 1,3 3,3 2,3 4,3 2,2 4,2 2,1 4,1"},
        OrderCase{15, 4, 3, "1,1 2,1 1,2 3,1 2,2 1,3 4,1 3,2 2,3 4,2 3,3 4,3"},
        OrderCase{16, 4, 3, "1,3 1,2 2,3 1,1 2,2 3,3 2,1 3,2 4,3 3,1 4,2 4,1"},
        OrderCase{17, 4, 3, "4,1 3,1 4,2 2,1 3,2 4,3 1,1 2,2 3,3 1,2 2,3 1,3"},
        OrderCase{18, 4, 3, "4,3 4,2 3,3 4,1 3,2 2,3 3,1 2,2 1,3 2,1 1,2 1,1"},
        OrderCase{19, 4, 3,
                  "1,1 4,3 2,1 1,2 4,2 3,3 3,1 2,2 1,3 4,1 3,2 2,3 4,1 3,2 2,3 3,1 2,2 1,3 4,2 3,3 2,1 1,2 4,3 1,1"},
        OrderCase{20, 4, 3,
                  "4,1 1,3 3,1 4,2 1,2 2,3 2,1 3,2 4,3 1,1 2,2 3,3 1,1 2,2 3,3 2,1 3,2 4,3 1,2 2,3 3,1 4,2 1,3 4,1"},
        OrderCase{21, 4, 3, "3,1 2,2 1,3 3,1 2,2 1,3 2,1 1,2 4,1 3,2 2,3 1,1 4,2 3,3 1,1 4,3"},
        OrderCase{22, 4, 3, "1,1 2,2 3,3 1,1 2,2 3,3 1,2 2,3 2,1 3,2 4,3 1,3 3,1 4,2 1,3 4,1"},
        OrderCase{23, 4, 3,
                  "1,1 4,3 4,1 1,3 2,1 1,2 4,2 3,3 3,1 4,2 1,2 2,3 2,2 3,2 2,3 2,1 3,2 4,3 2,2 3,3 2,2 2,2 2,2 "
                  "3,3 3,2 4,3"},
        OrderCase{24, 4, 3, "1,1 2,3 3,1 4,3 1,2 2,2 3,2 4,2 1,3 2,1 3,3 4,1"},
        OrderCase{25, 4, 3, "1,1 4,2 1,3 2,1 3,2 2,3 3,1 2,2 3,3 4,1 1,2 4,3"},
        OrderCase{26, 4, 3, "1,1 3,3 2,1 4,3 1,2 3,2 2,2 4,2 1,3 3,1 2,3 4,1"},
        OrderCase{27, 4, 3, "1,1 4,3 1,2 2,1 3,3 2,2 3,1 2,3 3,2 4,1 1,3 4,2"},
        OrderCase{28, 4, 3, "1,1 1,3 3,1 3,3 2,1 2,3 4,1 4,3 1,2 3,2 2,2 4,2 1,3 3,1 2,3 4,1"},
        OrderCase{29, 4, 3, "2,1 3,1 2,2 3,2 1,1 4,1 1,2 4,2 1,1 1,3 2,1 2,3 3,1 3,3 4,1 4,3"},
        OrderCase{30, 4, 3,
                  "1,1 1,3 2,1 2,3 3,1 3,3 4,1 4,3 1,1 4,1 1,2 4,2 1,3 4,3 2,1 3,1 2,2 3,2 2,3 3,3 3,1 2,1 3,2 2,2 "
                  "3,3 2,3"},
        OrderCase{33, 4, 3, "1,1 3,1 2,2 4,2 1,3 3,3 2,1 4,1 1,2 3,2 2,3 4,3"},
        OrderCase{35, 4, 3, "2,2 2,1 3,1 3,2 3,3 2,3 1,3 4,3 1,2 4,2 1,1 4,1"},
        OrderCase{36, 4, 3, "1,1 2,1 3,1 4,1 4,1 4,2 4,3 4,3 3,3 2,3 1,3 1,3 1,2 1,1 2,2 3,2 3,2 3,2 2,2 2,2"}));

// Other small grids where the rounding or a missing row changes the order.
INSTANTIATE_TEST_SUITE_P(
    OddShapes, PatternOrder,
    testing::Values(
        // Three columns: half(3) = 2, so pattern 5 draws every column twice, pattern 6 each once.
        OrderCase{5, 3, 1, "1,1 3,1 2,1 2,1 3,1 1,1"}, OrderCase{6, 3, 1, "2,1 1,1 3,1"},
        OrderCase{9, 3, 3, "1,1 3,2 1,3 2,1 2,2 2,3 3,1 1,2 3,3"},
        // One column: pattern 6 copies it twice, pattern 16 bottom-up one block per line.
        OrderCase{6, 1, 2, "1,1 1,2 1,1 1,2"}, OrderCase{16, 1, 3, "1,3 1,2 1,1"},
        // One row: pattern 8 copies it three times.
        OrderCase{8, 2, 1, "1,1 2,1 1,1 2,1 1,1 2,1"},
        // Pattern 20 on one column: the heads pass each other.
        OrderCase{20, 1, 3, "1,1 1,3 1,2 1,2 1,3 1,1"},
        // Pattern 22 with no more columns than rows: head 2 starts outside the grid.
        OrderCase{22, 2, 3, "1,2 2,3 1,2 2,3 1,3 1,1 2,2 1,3 2,1"},
        // Pattern 36 when a column is odd and the grid is tall: the middle column stays out.
        OrderCase{36, 3, 3, "1,1 2,1 3,1 3,1 3,2 3,3 3,3 2,3 1,3 1,3 1,2 1,1"}));

TEST(FallingBands, EachBandFallsFromTheTopToItsPlace) {
  SeededRandom random(1);
  VisitRecorder recorder(random);
  const Grid grid = MakeGrid(Rect{0, 0, 3, 2}, 1);  // 4 x 3 blocks of one pixel
  recorder.Run(34, grid);
  const std::vector<std::pair<int, int>> expected = {{3, 1}, {3, 2}, {3, 3}, {2, 1}, {2, 2}, {1, 1}};
  ASSERT_EQ(recorder.bandCopies.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(recorder.bandCopies[i].second, grid.BandRect(expected[i].first)) << "copy " << i;
    EXPECT_EQ(recorder.bandCopies[i].first, grid.BandRect(expected[i].second)) << "copy " << i;
  }
  EXPECT_EQ(recorder.bandSteps, 9);
  EXPECT_TRUE(recorder.visits.empty());
}

// The first band to fall is the one-pixel row just below the picture,
// stretched over the full-height bands above it.
TEST(FallingBands, FirstFallingBandIsTheRowBelowThePicture) {
  SeededRandom random(1);
  VisitRecorder recorder(random);
  const Grid grid = MakeGrid(Rect{0, 0, 32, 24}, 8);
  recorder.Run(34, grid);
  ASSERT_FALSE(recorder.bandCopies.empty());
  EXPECT_EQ(recorder.bandCopies.front().second, (Rect{0, 24, 33, 25}));
  EXPECT_EQ(recorder.bandCopies.front().first, (Rect{0, 0, 33, 8}));
  EXPECT_EQ(recorder.bandCopies.size(), 10u);  // R (R + 1) / 2 with R = 4
  EXPECT_EQ(recorder.bandSteps, 14);           // R (R + 3) / 2
}

}  // namespace
}  // namespace dalvane::fx::test
