// A list of 0..n-1 from which the i-th remaining entry is taken out, the
// later entries moving up one place, in O(log n) per take.
//
// The random patterns draw an index into a shrinking list; erasing from a
// plain vector makes a 129 x 97 grid cost tens of millions of moves, far more
// than the copies themselves. Here entries are bits in 64-bit words, and a
// Fenwick tree of per-word counts finds the word holding the i-th entry; the
// tree is small enough to stay in the first-level cache while the copies run.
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
  std::vector<std::uint64_t> m_words;  // bit b of word w: entry 64w + b still there
  std::vector<std::uint32_t> m_tree;   // 1-based Fenwick tree of per-word counts, padded
  std::size_t m_size;
  std::size_t m_topStep = 1;
};

}  // namespace dalvane::fx
