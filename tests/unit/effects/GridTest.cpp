// Grid set-up, block and band rectangles, rounded fractions.
#include <gtest/gtest.h>

#include "effects/Grid.h"

namespace dalvane::fx {
namespace {

// Builds grids from clip rectangles and checks their counts, the rectangles of their blocks and
// bands, and the rounding of halves, quarters and thirds. Each GridCase goes through MakeGrid
// once, and the resulting grid answers for its first and last block and band. Columns and rows
// count from 1, and right and bottom edges are exclusive.
struct GridCase {
  int width, height, block;
  int cols, rows;
  Rect lastBlock;
  Rect firstBand;
  Rect lastBand;
};

class GridTable : public testing::TestWithParam<GridCase> {};

TEST_P(GridTable, CountsAndCornerRectangles) {
  const GridCase& c = GetParam();
  const Grid grid = MakeGrid(Rect{0, 0, c.width, c.height}, c.block);
  // The grid is one pixel wider and higher than the clip, and that pixel decides the counts: 640
  // is exactly 128 blocks of 5, yet 641 pixels need a 129th column, one pixel wide.
  EXPECT_EQ(grid.gridWidth, c.width + 1);
  EXPECT_EQ(grid.gridHeight, c.height + 1);
  EXPECT_EQ(grid.cols, c.cols);
  EXPECT_EQ(grid.rows, c.rows);
  EXPECT_EQ(grid.BlockRect(1, 1), (Rect{0, 0, c.block, c.block}));
  EXPECT_EQ(grid.BlockRect(c.cols, c.rows), c.lastBlock);
  EXPECT_EQ(grid.BandRect(1), c.firstBand);
  EXPECT_EQ(grid.BandRect(c.rows), c.lastBand);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenSizes, GridTable,
    testing::Values(GridCase{640, 480, 5, 129, 97, {640, 480, 641, 481}, {0, 0, 641, 5}, {0, 480, 641, 481}},
                    GridCase{800, 600, 8, 101, 76, {800, 600, 801, 601}, {0, 0, 801, 8}, {0, 600, 801, 601}},
                    GridCase{1024, 768, 8, 129, 97, {1024, 768, 1025, 769}, {0, 0, 1025, 8}, {0, 768, 1025, 769}},
                    GridCase{1280, 1024, 8, 161, 129, {1280, 1024, 1281, 1025}, {0, 0, 1281, 8},
                             {0, 1024, 1281, 1025}},
                    // Not a multiple of the block: no extra column or row, the last ones full.
                    GridCase{1023, 767, 8, 128, 96, {1016, 760, 1024, 768}, {0, 0, 1024, 8}, {0, 760, 1024, 768}},
                    // Wider than 255 blocks: counts are not cut to 8 bits.
                    GridCase{3840, 2160, 8, 481, 271, {3840, 2160, 3841, 2161}, {0, 0, 3841, 8},
                             {0, 2160, 3841, 2161}}));

TEST(Grid, ClipOffsetContributesOnlyItsSize) {
  // A clip 16 pixels wide makes a grid of 17, hence a third column. The first block still starts
  // at 0,0, not at 100,50.
  const Grid grid = MakeGrid(Rect{100, 50, 116, 66}, 8);
  EXPECT_EQ(grid.cols, 3);
  EXPECT_EQ(grid.BlockRect(1, 1), (Rect{0, 0, 8, 8}));
}

TEST(Grid, EmptyOrInvertedClipStillGivesOneOnePixelBlock) {
  // The second clip has its edges swapped, width -5 and height -8. Both count as zero, and the
  // extra pixel alone makes the block.
  for (const Rect clip : {Rect{0, 0, 0, 0}, Rect{10, 10, 5, 2}}) {
    const Grid grid = MakeGrid(clip, 8);
    EXPECT_EQ(grid.cols, 1);
    EXPECT_EQ(grid.rows, 1);
    EXPECT_EQ(grid.BlockRect(1, 1), (Rect{0, 0, 1, 1}));
  }
}

TEST(Grid, RoundedFractionsTieToEven) {
  struct Row {
    int n, half, quarter, third;
  };
  // Ties go to the even neighbour: half(5) is 2.5 and gives 2, half(7) is 3.5 and gives 4. A third
  // is never a tie.
  const Row rows[] = {{1, 0, 0, 0},     {2, 1, 0, 1},     {3, 2, 1, 1},     {4, 2, 1, 1},      {5, 2, 1, 2},
                      {6, 3, 2, 2},     {7, 4, 2, 2},     {8, 4, 2, 3},     {9, 4, 2, 3},      {10, 5, 2, 3},
                      {23, 12, 6, 8},   {31, 16, 8, 10},  {76, 38, 19, 25}, {96, 48, 24, 32},  {97, 48, 24, 32},
                      {101, 50, 25, 34}, {109, 54, 27, 36}, {128, 64, 32, 43}, {129, 64, 32, 43},
                      {151, 76, 38, 50}, {161, 80, 40, 54}, {0, 0, 0, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(Half(row.n), row.half) << "half(" << row.n << ")";
    EXPECT_EQ(Quarter(row.n), row.quarter) << "quarter(" << row.n << ")";
    EXPECT_EQ(Third(row.n), row.third) << "third(" << row.n << ")";
  }
}

}  // namespace
}  // namespace dalvane::fx
