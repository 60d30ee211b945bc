// Patterns 24-30: strips, halves and bands that fill in opposite directions.
// The rounded fractions can leave the last column or row out, and steps
// past the grid are dropped by the visitor; both are part of the patterns.
#include "effects/Patterns.h"

namespace dalvane::fx {

void FourVerticalStrips(const Grid& g, const BlockVisitor& visit) {
  const int q = Quarter(g.cols);
  for (int r = 1; r <= g.rows; ++r) {
    const int up = g.rows + 1 - r;
    for (int k = 1; k <= q; ++k) {
      visit(k, r);
      visit(q + k, up);
      visit(2 * q + k, r);
      visit(3 * q + k, up);
    }
  }
}

void FourHorizontalStrips(const Grid& g, const BlockVisitor& visit) {
  const int q = Quarter(g.rows);
  for (int c = 1; c <= g.cols; ++c) {
    const int left = g.cols + 1 - c;
    for (int k = 1; k <= q; ++k) {
      visit(c, k);
      visit(left, q + k);
      visit(c, 2 * q + k);
      visit(left, 3 * q + k);
    }
  }
}

void HalvesDownUp(const Grid& g, const BlockVisitor& visit) {
  const int h = Half(g.cols);
  for (int r = 1; r <= g.rows; ++r) {
    for (int k = 1; k <= h; ++k) {
      visit(k, r);
      visit(h + k, g.rows + 1 - r);
    }
  }
}

void HalvesRightLeft(const Grid& g, const BlockVisitor& visit) {
  const int h = Half(g.rows);
  for (int c = 1; c <= g.cols; ++c) {
    for (int k = 1; k <= h; ++k) {
      visit(c, k);
      visit(g.cols + 1 - c, h + k);
    }
  }
}

// The loop runs one step more than the band height, so one row of each
// half is copied twice and the last step reaches one row past each edge.
void HalvesTwoBands(const Grid& g, const BlockVisitor& visit) {
  const int hc = Half(g.cols);
  const int hr = Half(g.rows);
  for (int r = 1; r <= hr + 1; ++r) {
    for (int k = 1; k <= hc; ++k) {
      visit(k, r);
      visit(k, hr + r);
      visit(hc + k, g.rows + 1 - r - hr);
      visit(hc + k, g.rows + 1 - r);
    }
  }
}

void MiddleBandOutward(const Grid& g, const BlockVisitor& visit) {
  const int t = Third(g.rows);
  const int hc = Half(g.cols);
  for (int j = 1; j <= hc; ++j) {
    for (int r = t; r <= 2 * t; ++r) {
      visit(hc + 1 - j, r);
      visit(hc + j, r);
    }
  }
  for (int i = 1; i <= t; ++i) {
    for (int k = 1; k <= g.cols; ++k) {
      visit(k, t + 1 - i);
      visit(k, 2 * t + i);
    }
  }
}

void OuterRowsInward(const Grid& g, const BlockVisitor& visit) {
  const int t = Third(g.rows);
  const int hc = Half(g.cols);
  for (int i = 1; i <= t; ++i) {
    for (int k = 1; k <= g.cols; ++k) {
      visit(k, i);
      visit(k, g.rows + 1 - i);
    }
  }
  for (int j = 1; j <= hc + 1; ++j) {
    for (int r = t; r <= 2 * t + 1; ++r) {
      visit(j, r);
      visit(g.cols + 1 - j, r);
    }
  }
}

}  // namespace dalvane::fx
