// The transition patterns: 36 pure visiting orders over a grid, and 0, the plain copy.
#pragma once

#include <span>
#include <string_view>

#include "effects/BlockVisitor.h"
#include "effects/Grid.h"

namespace dalvane::fx {

using PatternFunction = void (*)(const Grid& grid, const BlockVisitor& visit);

struct PatternInfo {
  int number;
  std::string_view name;
  // Pattern 0 has to be handled before any call through this pointer, since calling a null one is
  // undefined.
  PatternFunction run;  // null for pattern 0, the plain copy
};

// One past the highest valid number: 36 visiting orders plus the plain copy.
inline constexpr int kPatternCount = 37;

// Patterns 0..36, indexed by number.
std::span<const PatternInfo> Patterns();

// These declarations must keep the PatternFunction signature, or their addresses no longer fit
// PatternInfo::run.
void WipeLeftToRight(const Grid&, const BlockVisitor&);
void WipeRightToLeft(const Grid&, const BlockVisitor&);
void WipeTopToBottom(const Grid&, const BlockVisitor&);
void WipeBottomToTop(const Grid&, const BlockVisitor&);
void ColumnsClosingIn(const Grid&, const BlockVisitor&);
void ColumnsOpeningOut(const Grid&, const BlockVisitor&);
void RowsClosingIn(const Grid&, const BlockVisitor&);
void RowsOpeningOut(const Grid&, const BlockVisitor&);

// With 4 columns, x = 1 copies the odd rows of column 1 and the even rows of column 4; an odd last
// row has no partner.
void InterlacedColumns(const Grid&, const BlockVisitor&);
void InterlacedRows(const Grid&, const BlockVisitor&);
void TwoSweepsRight(const Grid&, const BlockVisitor&);
void TwoSweepsDown(const Grid&, const BlockVisitor&);
void OddRowsRightEvenLeft(const Grid&, const BlockVisitor&);
void OddColumnsDownEvenUp(const Grid&, const BlockVisitor&);

void DiagonalFromTopLeft(const Grid&, const BlockVisitor&);
void DiagonalFromBottomLeft(const Grid&, const BlockVisitor&);
void DiagonalFromTopRight(const Grid&, const BlockVisitor&);
void DiagonalFromBottomRight(const Grid&, const BlockVisitor&);

// Both heads start one step outside the grid because they move before drawing. On 4 x 3 blocks
// each takes 6 steps and draws every anti-diagonal, so each block is copied twice.
void CrossingFromTopLeft(const Grid&, const BlockVisitor&);
void CrossingFromTopRight(const Grid&, const BlockVisitor&);
void OpeningTowardTopLeft(const Grid&, const BlockVisitor&);
void OpeningTowardBottomLeft(const Grid&, const BlockVisitor&);
void CornersToCentre(const Grid&, const BlockVisitor&);

void FourVerticalStrips(const Grid&, const BlockVisitor&);
void FourHorizontalStrips(const Grid&, const BlockVisitor&);
void HalvesDownUp(const Grid&, const BlockVisitor&);
void HalvesRightLeft(const Grid&, const BlockVisitor&);
void HalvesTwoBands(const Grid&, const BlockVisitor&);
void MiddleBandOutward(const Grid&, const BlockVisitor&);
void OuterRowsInward(const Grid&, const BlockVisitor&);

void RandomLines(const Grid&, const BlockVisitor&);
// Copies each block once. The row count splits a drawn entry into column and row: with 97 rows,
// entry 100 is column 2, row 4.
void RandomBlocks(const Grid&, const BlockVisitor&);

void Checkerboard(const Grid&, const BlockVisitor&);
void FallingBands(const Grid&, const BlockVisitor&);
void NinePhaseCells(const Grid&, const BlockVisitor&);
void RingsInward(const Grid&, const BlockVisitor&);

}  // namespace dalvane::fx
