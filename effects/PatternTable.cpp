// Pattern numbers 0..36 mapped to their visiting orders.
#include <array>

#include "effects/Patterns.h"

namespace dalvane::fx {
namespace {

// Ties each pattern number to a descriptive name and the function that visits its blocks, in one
// constant table handed out as a read-only span. An entry's position must equal its number, which
// is checked while compiling, so a pattern can be looked up by plain indexing. Entry 0 holds
// nullptr in place of a function, so it cannot be called like the others.
constexpr std::array<PatternInfo, kPatternCount> kPatterns = {{
    {0, "plain copy", nullptr},
    {1, "wipe left to right", WipeLeftToRight},
    {2, "wipe right to left", WipeRightToLeft},
    {3, "wipe top to bottom", WipeTopToBottom},
    {4, "wipe bottom to top", WipeBottomToTop},
    {5, "columns closing in from the sides", ColumnsClosingIn},
    {6, "columns opening out from the middle", ColumnsOpeningOut},
    {7, "rows closing in from top and bottom", RowsClosingIn},
    {8, "rows opening out from the middle", RowsOpeningOut},
    {9, "interlaced columns from both sides", InterlacedColumns},
    {10, "interlaced rows from top and bottom", InterlacedRows},
    {11, "two sweeps left to right", TwoSweepsRight},
    {12, "two sweeps top to bottom", TwoSweepsDown},
    {13, "odd rows rightwards, even rows leftwards", OddRowsRightEvenLeft},
    {14, "odd columns downwards, even columns upwards", OddColumnsDownEvenUp},
    {15, "diagonal wipe from the top-left corner", DiagonalFromTopLeft},
    {16, "diagonal wipe from the bottom-left corner", DiagonalFromBottomLeft},
    {17, "diagonal wipe from the top-right corner", DiagonalFromTopRight},
    {18, "diagonal wipe from the bottom-right corner", DiagonalFromBottomRight},
    {19, "crossing sweeps from top-left and bottom-right", CrossingFromTopLeft},
    {20, "crossing sweeps from top-right and bottom-left", CrossingFromTopRight},
    {21, "diagonal opening toward top-left and bottom-right", OpeningTowardTopLeft},
    {22, "diagonal opening toward bottom-left and top-right", OpeningTowardBottomLeft},
    {23, "four corners to the centre", CornersToCentre},
    {24, "four vertical strips", FourVerticalStrips},
    {25, "four horizontal strips", FourHorizontalStrips},
    {26, "left half down, right half up", HalvesDownUp},
    {27, "top half right, bottom half left", HalvesRightLeft},
    {28, "halves in two bands each", HalvesTwoBands},
    {29, "middle band outward, then rows outward", MiddleBandOutward},
    {30, "outer rows inward, then middle band inward", OuterRowsInward},
    {31, "random lines", RandomLines},
    {32, "random blocks", RandomBlocks},
    {33, "checkerboard in two passes", Checkerboard},
    {34, "falling bands", FallingBands},
    {35, "nine phases in 3 x 3 cells", NinePhaseCells},
    {36, "rings from the edge inward", RingsInward},
}};

// Swapping rows 5 and 6 would put number 6 at index 5 and give false; leaving out a middle row
// shifts the later ones down and is caught the same way.
constexpr bool NumbersMatchIndices() {
  for (int i = 0; i < kPatternCount; ++i) {
    if (kPatterns[static_cast<std::size_t>(i)].number != i) return false;
  }
  return true;
}
// Turns a misplaced row into a build error, so nothing has to check the order at run time.
static_assert(NumbersMatchIndices(), "pattern table out of order");

}  // namespace

// The span refers to the table itself without copying it; the table has static storage, so the
// view stays valid for as long as the program runs.
std::span<const PatternInfo> Patterns() { return kPatterns; }

}  // namespace dalvane::fx
