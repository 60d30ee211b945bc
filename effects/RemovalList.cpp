// Order-statistic removal over a Fenwick tree.
#include "effects/RemovalList.h"

namespace dalvane::fx {

RemovalList::RemovalList(std::size_t count) : m_tree(count + 1), m_size(count), m_topStep(1) {
  // Every entry present: node i covers the lowbit(i) entries ending at i.
  for (std::size_t i = 1; i <= count; ++i) m_tree[i] = static_cast<std::uint32_t>(i & (~i + 1));
  while (m_topStep * 2 <= count) m_topStep *= 2;
}

std::size_t RemovalList::TakeAt(std::size_t index) {
  // Find the smallest position whose prefix count reaches index + 1.
  std::size_t position = 0;
  std::size_t wanted = index + 1;
  for (std::size_t step = m_topStep; step > 0; step /= 2) {
    const std::size_t next = position + step;
    if (next < m_tree.size() && m_tree[next] < wanted) {
      position = next;
      wanted -= m_tree[next];
    }
  }
  const std::size_t found = position + 1;
  for (std::size_t i = found; i < m_tree.size(); i += i & (~i + 1)) --m_tree[i];
  --m_size;
  return found - 1;
}

}  // namespace dalvane::fx
