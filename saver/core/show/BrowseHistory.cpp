/*
 * Keeps a short run of shown pictures and an index into it that steps back and forth.
 */
#include "saver/core/show/BrowseHistory.h"

namespace dalvane::core {

void BrowseHistory::Shown(ShownPicture shown) {
  // The + 1 spares the current picture: with three kept and index 1, only the last goes.
  if (!m_pictures.empty()) m_pictures.erase(m_pictures.begin() + static_cast<std::ptrdiff_t>(m_current) + 1,
                                            m_pictures.end());
  m_pictures.push_back(std::move(shown));
  while (m_pictures.size() > kDepth + 1) m_pictures.pop_front();
  m_current = m_pictures.size() - 1;
}

// The pointer is good only until the next Shown or Clear.
const ShownPicture* BrowseHistory::Back() {
  if (m_pictures.empty() || m_current == 0) return nullptr;
  return &m_pictures[--m_current];
}

const ShownPicture* BrowseHistory::Forward() {
  if (m_pictures.empty() || m_current + 1 >= m_pictures.size()) return nullptr;
  return &m_pictures[++m_current];
}

const ShownPicture* BrowseHistory::Current() const {
  return m_pictures.empty() ? nullptr : &m_pictures[m_current];
}

}  // namespace dalvane::core
