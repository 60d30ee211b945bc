// Patterns 33-36: checkerboard, falling bands, 3 x 3 cells and rings.
#include "effects/Patterns.h"

namespace dalvane::fx {
namespace {

struct CellOffset {
  int dc;
  int dr;
};
// Middle first, then clockwise from the top middle, the top-left block last.
constexpr CellOffset kCellVisitOrder[9] = {{2, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3},
                                           {2, 3}, {1, 3}, {1, 2}, {1, 1}};

}  // namespace

// Even rows start the first pass at column 0, which the visitor drops.
void Checkerboard(const Grid& g, const BlockVisitor& visit) {
  for (int pass = 0; pass <= 1; ++pass) {
    for (int r = 1; r <= g.rows; ++r) {
      for (int c = r % 2 + pass; c <= g.cols; c += 2) visit(c, r);
    }
  }
}

// The one pattern that copies whole bands rather than blocks: band n of the
// source is drawn into every band from the top down to its own place, so it
// appears to fall. The last band is usually one pixel high and is stretched
// over the taller bands above it.
void FallingBands(const Grid& g, const BlockVisitor& visit) {
  for (int n = g.rows; n >= 1; --n) {
    const Rect source = visit.BandRect(n);
    for (int k = 1; k <= n; ++k) {
      const Rect target = visit.BandRect(k);
      visit.CopyBand(target, source);
    }
  }
}

void NinePhaseCells(const Grid& g, const BlockVisitor& visit) {
  for (const CellOffset& offset : kCellVisitOrder) {
    for (int c = offset.dc; c <= g.cols; c += 3) {
      for (int r = offset.dr; r <= g.rows; r += 3) visit(c, r);
    }
  }
}

// Each edge starts on the block where the last one ended, so corners are
// copied twice. Only the columns decide the end: on a grid wider than high
// the later rings have their top row below their bottom row and redraw
// blocks already there; on a grid no wider than high with an odd column
// count the middle column is never reached.
void RingsInward(const Grid& g, const BlockVisitor& visit) {
  int left = 1, top = 1, right = g.cols, bottom = g.rows;
  while (left < right) {
    for (int c = left; c <= right; ++c) visit(c, top);
    for (int r = top; r <= bottom; ++r) visit(right, r);
    for (int c = right; c >= left; --c) visit(c, bottom);
    for (int r = bottom; r >= top; --r) visit(left, r);
    ++left, ++top, --right, --bottom;
  }
}

}  // namespace dalvane::fx
