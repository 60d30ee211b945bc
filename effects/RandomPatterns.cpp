// Patterns 31-32: random lines and random blocks. Each draws an index below
// the number of entries left and takes that entry out of its list.
#include "effects/Patterns.h"
#include "effects/RemovalList.h"

namespace dalvane::fx {
namespace {

std::size_t Draw(const BlockVisitor& visit, RemovalList& list) {
  const auto index = visit.RandomBelow(static_cast<std::uint32_t>(list.Size()));
  return list.TakeAt(index);
}

}  // namespace

// Column entries 1..C come first, then row entries 1..R; every line is drawn
// once, so every block is copied twice.
void RandomLines(const Grid& g, const BlockVisitor& visit) {
  const auto cols = static_cast<std::size_t>(g.cols);
  RemovalList list(cols + static_cast<std::size_t>(g.rows));
  while (!list.Empty()) {
    const std::size_t entry = Draw(visit, list);
    if (entry < cols) {
      CopyColumn(g, visit, static_cast<int>(entry) + 1);
    } else {
      CopyRow(g, visit, static_cast<int>(entry - cols) + 1);
    }
  }
}

// Blocks listed column by column: (1,1), (1,2), ..., (1,R), (2,1), ...
void RandomBlocks(const Grid& g, const BlockVisitor& visit) {
  const auto rows = static_cast<std::size_t>(g.rows);
  RemovalList list(static_cast<std::size_t>(g.cols) * rows);
  while (!list.Empty()) {
    const std::size_t entry = Draw(visit, list);
    visit(static_cast<int>(entry / rows) + 1, static_cast<int>(entry % rows) + 1);
  }
}

}  // namespace dalvane::fx
