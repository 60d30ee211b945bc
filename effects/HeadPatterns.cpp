// Patterns 19-23: heads that move once per step, each drawing a line.
// At every step all heads move first, then each draws its line, in order.
#include "effects/Lines.h"
#include "effects/Patterns.h"

namespace dalvane::fx {
namespace {

// The four ways a head travels: along one edge, then along the other once it
// hits its limit column or row, stopping at the far limit.
void MoveRightThenDown(Head& h, Head limit) {
  if (++h.c > limit.c) {
    h.c = limit.c;
    if (h.r < limit.r) ++h.r;
  }
}

void MoveLeftThenDown(Head& h, Head limit) {
  if (--h.c < limit.c) {
    h.c = limit.c;
    if (h.r < limit.r) ++h.r;
  }
}

void MoveUpThenLeft(Head& h, Head limit) {
  if (--h.r < limit.r) {
    h.r = limit.r;
    if (h.c > limit.c) --h.c;
  }
}

void MoveUpThenRight(Head& h, Head limit) {
  if (--h.r < limit.r) {
    h.r = limit.r;
    if (h.c < limit.c) ++h.c;
  }
}

}  // namespace

void CrossingFromTopLeft(const Grid& g, const BlockVisitor& visit) {
  const LineBounds grid = GridBounds(g);
  Head first{0, 1};
  Head second{g.cols, g.rows + 1};
  while (!(first == Head{g.cols, g.rows}) && !(second == Head{1, 1})) {
    MoveRightThenDown(first, Head{g.cols, g.rows});
    MoveUpThenLeft(second, Head{1, 1});
    DrawLine(visit, first, Slant::DownLeft, grid);
    DrawLine(visit, second, Slant::DownLeft, grid);
  }
}

void CrossingFromTopRight(const Grid& g, const BlockVisitor& visit) {
  const LineBounds grid = GridBounds(g);
  Head first{g.cols + 1, 1};
  Head second{1, g.rows + 1};
  while (!(first == Head{1, g.rows}) && !(second == Head{g.cols, 1})) {
    MoveLeftThenDown(first, Head{1, g.rows});
    MoveUpThenRight(second, Head{g.cols, 1});
    DrawLine(visit, first, Slant::DownRight, grid);
    DrawLine(visit, second, Slant::DownRight, grid);
  }
}

// Both heads start on either side of column M and meet there at the first
// step, so the first line is drawn twice; the quicker head then keeps
// copying its end block until the slower one arrives.
void OpeningTowardTopLeft(const Grid& g, const BlockVisitor& visit) {
  const LineBounds grid = GridBounds(g);
  const int m = std::min(g.cols, g.rows);
  Head first{m + 1, 1};
  Head second{m - 1, 1};
  while (!(first == Head{1, 1} && second == Head{g.cols, g.rows})) {
    MoveLeftThenDown(first, Head{1, 1});
    MoveRightThenDown(second, Head{g.cols, g.rows});
    DrawLine(visit, first, Slant::DownLeft, grid);
    DrawLine(visit, second, Slant::DownLeft, grid);
  }
}

// With M = 0 the second head starts its first line outside the grid; the
// line still goes on from (1, 2).
void OpeningTowardBottomLeft(const Grid& g, const BlockVisitor& visit) {
  const LineBounds grid = GridBounds(g);
  const int m = g.cols - std::min(g.cols, g.rows);
  Head first{m + 1, 1};
  Head second{m - 1, 1};
  while (!(first == Head{1, g.rows} && second == Head{g.cols, 1})) {
    MoveLeftThenDown(first, Head{1, g.rows});
    MoveRightThenDown(second, Head{g.cols, 1});
    DrawLine(visit, first, Slant::DownRight, grid);
    DrawLine(visit, second, Slant::DownRight, grid);
  }
}

// Ends once every head has reached or passed its limit in the direction it
// travels. Whenever the half row count is at least 1 this is the same as the
// heads standing on their limits; on a one-row grid the half is 0 and the
// heads starting in row 1 could never stand on it, which would never end.
void CornersToCentre(const Grid& g, const BlockVisitor& visit) {
  const int hc = Half(g.cols);
  const int hr = Half(g.rows);
  const Head centre{hc, hr};
  const LineBounds topLeft{1, hc, 1, hr};
  const LineBounds bottomRight{hc, g.cols, hr, g.rows};
  const LineBounds grid = GridBounds(g);
  Head h1{0, 1}, h2{g.cols, g.rows + 1}, h3{g.cols + 1, 1}, h4{1, g.rows + 1};
  auto done = [&] {
    return h1.c >= hc && h1.r >= hr && h2.c <= hc && h2.r <= hr && h3.c <= hc && h3.r >= hr &&
           h4.c >= hc && h4.r <= hr;
  };
  while (!done()) {
    MoveRightThenDown(h1, centre);
    MoveUpThenLeft(h2, centre);
    MoveLeftThenDown(h3, centre);
    MoveUpThenRight(h4, Head{g.cols, hr});
    DrawLine(visit, h1, Slant::DownLeft, topLeft);
    DrawLine(visit, h2, Slant::DownLeft, bottomRight);
    DrawLine(visit, h3, Slant::DownRight, grid);
    DrawLine(visit, h4, Slant::DownRight, grid);
  }
}

}  // namespace dalvane::fx
