// Order-statistic removal: Fenwick tree over 64-entry words.
#include "effects/RemovalList.h"

#include <bit>
#include <climits>
#include <cstdint>

namespace dalvane::fx {
namespace {

constexpr std::size_t kWordBits = 64;

std::size_t LowBit(std::size_t i) { return i & (~i + 1); }

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Position of the set bit of the given rank (0-based) in word, without
// branches on the data: draws are random, so branches would mispredict.
unsigned SelectBit(std::uint64_t word, unsigned rank) {
  // Per-byte bit counts, then running sums: byte i of prefix counts the set
  // bits in bytes 0..i (at most 64, so no byte overflows).
  std::uint64_t counts = word - ((word >> 1) & 0x5555555555555555);
  counts = (counts & 0x3333333333333333) + ((counts >> 2) & 0x3333333333333333);
  counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0F;
  const std::uint64_t prefix = counts * kOnes;
  // The bytes whose running sum is at most rank come before the wanted one.
  const std::uint64_t atMost = ((kHighBits | (rank * kOnes)) - prefix) & kHighBits;
  const auto byteIndex = static_cast<unsigned>(((atMost >> 7) * kOnes) >> 56);
  const auto before = static_cast<unsigned>(((prefix << 8) >> (8 * byteIndex)) & 0xFF);
  std::uint64_t byte = (word >> (8 * byteIndex)) & 0xFF;
  for (unsigned left = rank - before; left > 0; --left) byte &= byte - 1;
  return 8 * byteIndex + static_cast<unsigned>(std::countr_zero(byte));
}

}  // namespace

RemovalList::RemovalList(std::size_t count)
    : m_words((count + kWordBits - 1) / kWordBits, ~std::uint64_t{0}), m_tree(m_words.size() + 1), m_size(count) {
  if (count % kWordBits != 0) m_words.back() = (std::uint64_t{1} << (count % kWordBits)) - 1;
  // Standard linear Fenwick build from the per-word counts.
  for (std::size_t i = 1; i < m_tree.size(); ++i) {
    m_tree[i] += static_cast<std::uint32_t>(std::popcount(m_words[i - 1]));
    const std::size_t parent = i + LowBit(i);
    if (parent < m_tree.size()) m_tree[parent] += m_tree[i];
  }
  while (m_topStep * 2 < m_tree.size()) m_topStep *= 2;
  // Pad to a power of two with counts no rank reaches, so the search below
  // needs no bounds test.
  m_tree.resize(m_topStep * 2, UINT32_MAX);
}

std::size_t RemovalList::TakeAt(std::size_t index) {
  // The word where the prefix count first exceeds index.
  std::size_t position = 0;
  std::size_t rank = index;
  for (std::size_t step = m_topStep; step > 0; step /= 2) {
    const std::size_t next = position + step;
    const std::uint32_t count = m_tree[next];
    const bool below = count <= rank;
    position = below ? next : position;
    rank -= below ? count : 0;
  }
  const std::size_t word = position;  // 0-based word index
  const unsigned bit = SelectBit(m_words[word], static_cast<unsigned>(rank));
  m_words[word] &= ~(std::uint64_t{1} << bit);
  for (std::size_t i = word + 1; i <= m_words.size(); i += LowBit(i)) --m_tree[i];
  --m_size;
  return word * kWordBits + bit;
}

}  // namespace dalvane::fx
