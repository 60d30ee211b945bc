#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {

std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void PictureOrder::Add(std::string key) {
  const std::uint64_t hash = TextHash(key);
  const auto index = static_cast<std::uint32_t>(m_keys.size());
  if (!m_index.emplace(hash, index).second) return;
  if (std::binary_search(m_restored.begin(), m_restored.end(), hash)) m_shown.insert(hash);
  m_keys.push_back(std::move(key));
  m_hashes.push_back(hash);
  if (!m_shown.contains(hash)) m_pending.push_back(index);
}

void PictureOrder::ScanComplete() {
  m_scanComplete = true;
  // Each saved picture that is still there has been matched by now.
  m_restored = {};
}

std::optional<std::string> PictureOrder::Next() {
  if (m_pending.empty()) {
    if (!m_scanComplete || m_keys.empty()) return std::nullopt;
    StartRound();
  }
  std::size_t pick = m_random.Below(static_cast<std::uint32_t>(m_pending.size()));
  if (m_pending.size() > 1 && m_last == m_hashes[m_pending[pick]]) {
    // The picture that closed the last round: take its neighbour instead.
    pick = (pick + 1) % m_pending.size();
  }
  const std::uint32_t index = m_pending[pick];
  m_pending[pick] = m_pending.back();
  m_pending.pop_back();
  m_last = m_hashes[index];
  return m_keys[index];
}

void PictureOrder::MarkShown(std::string_view key) { m_shown.insert(TextHash(key)); }

void PictureOrder::StartRound() {
  ++m_round;
  m_roundWhole = true;
  m_shown.clear();
  m_pending.resize(m_keys.size());
  for (std::uint32_t i = 0; i < m_pending.size(); ++i) m_pending[i] = i;
}

void PictureOrder::Restore(const SavedRound& saved) {
  m_round = saved.round;
  m_restored = saved.shown;
  std::sort(m_restored.begin(), m_restored.end());
  m_restored.erase(std::unique(m_restored.begin(), m_restored.end()), m_restored.end());
  m_roundWhole = m_restored.empty();
}

std::vector<std::uint64_t> PictureOrder::ShownHashes() const {
  std::vector<std::uint64_t> hashes(m_shown.begin(), m_shown.end());
  for (const std::uint64_t hash : m_restored) {
    if (!m_shown.contains(hash)) hashes.push_back(hash);
  }
  return hashes;
}

void PictureOrder::Merge(const SavedRound& saved) {
  if (saved.round < m_round) return;
  if (saved.round > m_round) {
    // That show has started a later round: this one goes on in it.
    m_round = saved.round;
    m_shown.clear();
    m_restored.clear();
    m_pending.resize(m_keys.size());
    for (std::uint32_t i = 0; i < m_pending.size(); ++i) m_pending[i] = i;
    m_roundWhole = false;
  }
  const std::size_t restoredBefore = m_restored.size();
  for (const std::uint64_t hash : saved.shown) {
    if (m_index.contains(hash)) {
      if (m_shown.insert(hash).second) m_roundWhole = false;
    } else if (!m_scanComplete) {
      m_restored.push_back(hash);  // the scan may yet find it
    }
  }
  if (m_restored.size() != restoredBefore) {
    std::sort(m_restored.begin(), m_restored.end());
    m_restored.erase(std::unique(m_restored.begin(), m_restored.end()), m_restored.end());
  }
  DropShownFromPending();
}

void PictureOrder::DropShownFromPending() {
  std::erase_if(m_pending, [&](std::uint32_t index) { return m_shown.contains(m_hashes[index]); });
}

}  // namespace dalvane::core
