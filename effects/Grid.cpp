// Grid set-up and block/band rectangles.
#include "effects/Grid.h"

#include <algorithm>

namespace dalvane::fx {

// Only the clip's size counts, not its position: block rectangles start at (0, 0).
Grid MakeGrid(const Rect& clip, int blockSize) {
  Grid grid;
  grid.blockSize = std::max(blockSize, 1);
  grid.gridWidth = std::max(clip.Width(), 0) + 1;
  grid.gridHeight = std::max(clip.Height(), 0) + 1;
  // Rounds up: a 1024-wide clip with blocks of 8 gives (1025 + 7) / 8 = 129 columns.
  grid.cols = (grid.gridWidth + grid.blockSize - 1) / grid.blockSize;
  grid.rows = (grid.gridHeight + grid.blockSize - 1) / grid.blockSize;
  return grid;
}

Rect Grid::BlockRect(int c, int r) const {
  // Column 129 of that grid spans 1024 to min(1032, 1025).
  return Rect{(c - 1) * blockSize, (r - 1) * blockSize, std::min(c * blockSize, gridWidth),
              std::min(r * blockSize, gridHeight)};
}

Rect Grid::BandRect(int n) const {
  return Rect{0, (n - 1) * blockSize, gridWidth, std::min(n * blockSize, gridHeight)};
}

}  // namespace dalvane::fx
