// Heads and diagonal lines shared by the diagonal patterns.
#pragma once

#include <algorithm>

#include "effects/BlockVisitor.h"

namespace dalvane::fx {

struct Head {
  int c;
  int r;
  friend constexpr bool operator==(const Head&, const Head&) = default;
};

// Inclusive bounds a line may run on in; the grid unless a pattern narrows it.
struct LineBounds {
  int minCol;
  int maxCol;
  int minRow;
  int maxRow;
  constexpr bool Contains(int c, int r) const {
    return c >= minCol && c <= maxCol && r >= minRow && r <= maxRow;
  }
};

inline LineBounds GridBounds(const Grid& g) { return LineBounds{1, g.cols, 1, g.rows}; }

enum class Slant { DownLeft, DownRight };

// A line always begins with its head block (which the visitor drops when it
// lies outside the grid) and goes on while its next block is within bounds.
inline void DrawLine(const BlockVisitor& visit, Head head, Slant slant, const LineBounds& bounds) {
  const int dc = slant == Slant::DownLeft ? -1 : 1;
  visit(head.c, head.r);
  for (int c = head.c + dc, r = head.r + 1; bounds.Contains(c, r); c += dc, ++r) visit(c, r);
}

// The line c + r = sum, from its top block down-left.
inline void DrawAntiDiagonal(const Grid& g, const BlockVisitor& visit, int sum) {
  const int top = std::max(1, sum - g.cols);
  DrawLine(visit, Head{sum - top, top}, Slant::DownLeft, GridBounds(g));
}

// The line c - r = diff, from its top block down-right.
inline void DrawDiagonal(const Grid& g, const BlockVisitor& visit, int diff) {
  const int left = std::max(1, 1 + diff);
  DrawLine(visit, Head{left, left - diff}, Slant::DownRight, GridBounds(g));
}

}  // namespace dalvane::fx
