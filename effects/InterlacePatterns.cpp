// Patterns 9-14: every other row or column in one sweep, the rest in a
// second or opposite sweep.
#include "effects/Patterns.h"

namespace dalvane::fx {

// Odd rows sweep right while even rows of the mirror column sweep left.
void InterlacedColumns(const Grid& g, const BlockVisitor& visit) {
  for (int x = 1; x <= g.cols; ++x) {
    const int mirror = g.cols + 1 - x;
    for (int y = 1; y <= g.rows; y += 2) {
      visit(x, y);
      if (y < g.rows) visit(mirror, y + 1);
    }
  }
}

// Odd columns sweep down while even columns of the mirror row sweep up.
void InterlacedRows(const Grid& g, const BlockVisitor& visit) {
  for (int y = 1; y <= g.rows; ++y) {
    const int mirror = g.rows + 1 - y;
    for (int x = 1; x <= g.cols; x += 2) {
      visit(x, y);
      if (x < g.cols) visit(x + 1, mirror);
    }
  }
}

void TwoSweepsRight(const Grid& g, const BlockVisitor& visit) {
  for (int pass = 1; pass <= 2; ++pass) {
    for (int x = 1; x <= g.cols; ++x) {
      for (int y = pass; y <= g.rows; y += 2) visit(x, y);
    }
  }
}

void TwoSweepsDown(const Grid& g, const BlockVisitor& visit) {
  for (int pass = 1; pass <= 2; ++pass) {
    for (int y = 1; y <= g.rows; ++y) {
      for (int x = pass; x <= g.cols; x += 2) visit(x, y);
    }
  }
}

void OddRowsRightEvenLeft(const Grid& g, const BlockVisitor& visit) {
  for (int x = 1; x <= g.cols; ++x) {
    for (int y = 1; y <= g.rows; y += 2) visit(x, y);
  }
  for (int x = g.cols; x >= 1; --x) {
    for (int y = 2; y <= g.rows; y += 2) visit(x, y);
  }
}

void OddColumnsDownEvenUp(const Grid& g, const BlockVisitor& visit) {
  for (int y = 1; y <= g.rows; ++y) {
    for (int x = 1; x <= g.cols; x += 2) visit(x, y);
  }
  for (int y = g.rows; y >= 1; --y) {
    for (int x = 2; x <= g.cols; x += 2) visit(x, y);
  }
}

}  // namespace dalvane::fx
