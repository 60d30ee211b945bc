// Patterns 15-18: diagonal wipes, one line after the other from a corner.
#include "effects/Lines.h"
#include "effects/Patterns.h"

namespace dalvane::fx {

// Each sum c + r is one line, from 2 at block (1, 1) to cols + rows at the opposite corner; 4 x 3
// blocks give sums 2 to 7.
void DiagonalFromTopLeft(const Grid& g, const BlockVisitor& visit) {
  for (int sum = 2; sum <= g.cols + g.rows; ++sum) DrawAntiDiagonal(g, visit, sum);
}

// c - r is 1 - rows at (1, rows) and cols - 1 at (cols, 1).
void DiagonalFromBottomLeft(const Grid& g, const BlockVisitor& visit) {
  for (int diff = 1 - g.rows; diff <= g.cols - 1; ++diff) DrawDiagonal(g, visit, diff);
}

void DiagonalFromTopRight(const Grid& g, const BlockVisitor& visit) {
  for (int diff = g.cols - 1; diff >= 1 - g.rows; --diff) DrawDiagonal(g, visit, diff);
}

void DiagonalFromBottomRight(const Grid& g, const BlockVisitor& visit) {
  for (int sum = g.cols + g.rows; sum >= 2; --sum) DrawAntiDiagonal(g, visit, sum);
}

}  // namespace dalvane::fx
