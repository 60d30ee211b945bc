// A list of 0..n-1 from which the i-th remaining entry is taken out, the
// later entries moving up one place, in O(log n) per take.
//
// The random patterns draw an index into a shrinking list; erasing from a
// plain vector makes a 129 x 97 grid cost tens of millions of moves, far more
// than the copies themselves. A Fenwick tree of "still there" counts gives the
// very same entry for the same index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dalvane::fx {

class RemovalList {
 public:
  explicit RemovalList(std::size_t count);

  std::size_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }

  // Removes the entry at position index (0-based, below Size()) and returns
  // its original value.
  std::size_t TakeAt(std::size_t index);

 private:
  std::vector<std::uint32_t> m_tree;  // 1-based Fenwick tree of remaining counts
  std::size_t m_size;
  std::size_t m_topStep;
};

}  // namespace dalvane::fx
