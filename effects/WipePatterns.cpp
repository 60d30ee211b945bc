// Patterns 1-8: straight wipes, and wipes that close in or open out.
// Patterns 5-8 copy some lines twice or three times; the extra copies pace
// like any other and are part of how the pattern looks, so they stay.
#include "effects/Patterns.h"

namespace dalvane::fx {

void WipeLeftToRight(const Grid& g, const BlockVisitor& visit) {
  for (int c = 1; c <= g.cols; ++c) CopyColumn(g, visit, c);
}

void WipeRightToLeft(const Grid& g, const BlockVisitor& visit) {
  for (int c = g.cols; c >= 1; --c) CopyColumn(g, visit, c);
}

void WipeTopToBottom(const Grid& g, const BlockVisitor& visit) {
  for (int r = 1; r <= g.rows; ++r) CopyRow(g, visit, r);
}

void WipeBottomToTop(const Grid& g, const BlockVisitor& visit) {
  for (int r = g.rows; r >= 1; --r) CopyRow(g, visit, r);
}

void ColumnsClosingIn(const Grid& g, const BlockVisitor& visit) {
  const int h = Half(g.cols);
  for (int i = 0; i <= h; ++i) {
    CopyColumn(g, visit, i + 1);
    CopyColumn(g, visit, g.cols - i);
  }
}

// Column 0 (first step on a one-column grid, C - i at the last step) is
// outside the grid and dropped by the visitor.
void ColumnsOpeningOut(const Grid& g, const BlockVisitor& visit) {
  for (int i = Half(g.cols); i <= g.cols; ++i) {
    CopyColumn(g, visit, i);
    CopyColumn(g, visit, g.cols - i);
  }
}

void RowsClosingIn(const Grid& g, const BlockVisitor& visit) {
  const int h = Half(g.rows);
  for (int i = 0; i <= h; ++i) {
    CopyRow(g, visit, i + 1);
    CopyRow(g, visit, g.rows - i);
  }
}

// Row R - i is drawn before and after row i at every step.
void RowsOpeningOut(const Grid& g, const BlockVisitor& visit) {
  for (int i = Half(g.rows); i <= g.rows; ++i) {
    CopyRow(g, visit, g.rows - i);
    CopyRow(g, visit, i);
    CopyRow(g, visit, g.rows - i);
  }
}

}  // namespace dalvane::fx
