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

std::size_t RoundGapFor(std::size_t pictures) {
  if (pictures < 2) return 0;
  return std::min({kRoundGap, pictures - 1, std::max<std::size_t>(2, pictures / 2)});
}

void PictureOrder::Add(std::string key) {
  const std::uint64_t hash = TextHash(key);
  const KeyTable::Place index = m_table.Add(key, hash);
  if (index == KeyTable::kNone) return;
  if (std::binary_search(m_restored.begin(), m_restored.end(), hash)) m_shown.insert(hash);
  m_pendingAt.push_back(kNotPending);
  if (!m_shown.contains(hash)) PushPending(index);
}

void PictureOrder::ScanComplete() {
  m_scanComplete = true;
  // Each saved picture that is still there has been matched by now.
  m_restored = {};
}

void PictureOrder::AddNew(std::string key) {
  const std::size_t before = m_pending.size();
  Add(std::move(key));
  if (m_pending.size() > before) m_new.push_back(m_pending.back());
}

std::optional<std::string> PictureOrder::NextNew() {
  while (!m_new.empty()) {
    const std::size_t pick = m_random.Below(static_cast<std::uint32_t>(m_new.size()));
    const std::uint32_t index = m_new[pick];
    m_new[pick] = m_new.back();
    m_new.pop_back();
    // Gone or shown meanwhile: no longer due.
    if (!TakePending(index)) continue;
    HandedOut(index);
    return std::string(m_table.Key(index));
  }
  return std::nullopt;
}

bool PictureOrder::TakePending(std::uint32_t index) {
  if (m_pendingAt[index] == kNotPending) return false;
  TakePendingAt(m_pendingAt[index]);
  return true;
}

void PictureOrder::PushPending(std::uint32_t index) {
  m_pendingAt[index] = static_cast<std::uint32_t>(m_pending.size());
  m_pending.push_back(index);
}

void PictureOrder::TakePendingAt(std::size_t at) {
  m_pendingAt[m_pending[at]] = kNotPending;
  m_pending[at] = m_pending.back();
  m_pending.pop_back();
  if (at < m_pending.size()) m_pendingAt[m_pending[at]] = static_cast<std::uint32_t>(at);
}

void PictureOrder::IndexPending() {
  std::fill(m_pendingAt.begin(), m_pendingAt.end(), kNotPending);
  for (std::size_t at = 0; at < m_pending.size(); ++at) m_pendingAt[m_pending[at]] = static_cast<std::uint32_t>(at);
}

std::optional<std::string> PictureOrder::Next() {
  if (std::optional<std::string> fresh = NextNew()) return fresh;
  if (m_pending.empty()) {
    if (!m_scanComplete || m_table.Count() == 0) return std::nullopt;
    StartRound();
    if (m_pending.empty()) return std::nullopt;  // every picture had gone
  }
  const std::size_t pick = Pick();
  const std::uint32_t index = m_pending[pick];
  TakePendingAt(pick);
  HandedOut(index);
  return std::string(m_table.Key(index));
}

std::size_t PictureOrder::Pick() {
  const auto size = static_cast<std::uint32_t>(m_pending.size());
  const std::size_t keptAway = m_handedOutThisRound < m_before.size() ? m_before.size() - m_handedOutThisRound : 0;
  if (keptAway == 0) return m_random.Below(size);
  // The newest `keptAway` of the round before may not come here.
  const auto barred = [&](std::uint32_t index) {
    return std::find(m_before.end() - static_cast<std::ptrdiff_t>(keptAway), m_before.end(), m_table.Hash(index)) !=
           m_before.end();
  };
  const auto allowed = static_cast<std::uint32_t>(std::count_if(m_pending.begin(), m_pending.end(),
                                                                [&](std::uint32_t index) { return !barred(index); }));
  // None allowed only where pictures went during the round: any will do.
  if (allowed == 0) return m_random.Below(size);
  std::uint32_t nth = m_random.Below(allowed);
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    if (!barred(m_pending[i]) && nth-- == 0) return i;
  }
  return 0;
}

void PictureOrder::HandedOut(std::uint32_t index) {
  const std::uint64_t hash = m_table.Hash(index);
  m_latest.push_back(hash);
  if (m_latest.size() > kRoundGap) m_latest.pop_front();
  m_unshown[hash] = m_round;
  ++m_handedOutThisRound;
}

void PictureOrder::ComesLate(std::string_view key) {
  const std::uint64_t hash = TextHash(key);
  const auto at = std::find(m_latest.begin(), m_latest.end(), hash);
  if (at != m_latest.end()) m_latest.erase(at);
  m_latest.push_back(hash);
  if (m_latest.size() > kRoundGap) m_latest.pop_front();
}

bool PictureOrder::MarkShown(std::string_view key) {
  const std::uint64_t hash = TextHash(key);
  if (const auto it = m_unshown.find(hash); it != m_unshown.end()) {
    const bool fromTheRoundBefore = it->second < m_round;
    m_unshown.erase(it);
    if (fromTheRoundBefore) return false;
  }
  m_shown.insert(hash);
  return true;
}

void PictureOrder::StartRound() {
  ++m_round;
  m_roundWhole = true;
  m_shown.clear();
  m_new.clear();
  m_handedOutThisRound = 0;
  // Handed out before the round that just ended and never shown (a monitor
  // that went): let go. Those of that round may still reach the screen.
  std::erase_if(m_unshown, [&](const auto& entry) { return entry.second + 1 < m_round; });
  if (m_table.Sparse()) {
    // Pictures have gone or moved: their places and old names are let go
    // between rounds.
    ++m_compactions;
    m_table.Compact();
  }
  m_pending.resize(m_table.Places());
  for (std::uint32_t i = 0; i < m_pending.size(); ++i) m_pending[i] = i;
  m_pendingAt.resize(m_table.Places());
  IndexPending();
  // What the round before ended with keeps away from this one's start.
  const std::size_t gap = std::min(RoundGapFor(m_pending.size()), m_latest.size());
  m_before.assign(m_latest.end() - static_cast<std::ptrdiff_t>(gap), m_latest.end());
}

void PictureOrder::Remove(std::string_view keyOrFolder) { RemoveSlice(keyOrFolder, {}); }

bool PictureOrder::RemoveSlice(std::string_view keyOrFolder, Slice slice) {
  if (slice.from == 0) {
    if (const KeyTable::Place place = m_table.Find(TextHash(keyOrFolder)); place != KeyTable::kNone) {
      RemoveAt(place);
      return true;
    }
  }
  const std::string prefix = std::string(keyOrFolder) + '/';
  const std::uint32_t end = SliceEnd(slice);
  for (std::uint32_t i = slice.from; i < end; ++i) {
    if (m_table.Key(i).starts_with(prefix)) RemoveAt(i);
  }
  return end == m_table.Places();
}

std::uint32_t PictureOrder::SliceEnd(Slice slice) const {
  const auto places = static_cast<std::uint32_t>(m_table.Places());
  return slice.from >= places || places - slice.from < slice.count ? places : slice.from + slice.count;
}

void PictureOrder::RemoveAt(std::uint32_t index) {
  m_shown.erase(m_table.Hash(index));
  m_table.Erase(index);
  TakePending(index);
}

bool PictureOrder::MoveAt(std::uint32_t index, const std::string& to) {
  const std::uint64_t hash = TextHash(to);
  const std::uint64_t old = m_table.Hash(index);
  if (!m_table.Rename(index, to, hash)) {
    RemoveAt(index);
    return false;
  }
  if (old != hash && m_shown.erase(old) > 0) m_shown.insert(hash);
  return true;
}

std::vector<PictureOrder::Moved> PictureOrder::Rename(std::string_view from, std::string_view to) {
  std::vector<Moved> moved;
  RenameSlice(from, to, {}, moved);
  return moved;
}

bool PictureOrder::RenameSlice(std::string_view from, std::string_view to, Slice slice, std::vector<Moved>& moved) {
  const auto moveOne = [&](std::uint32_t index, std::string newKey) {
    std::string oldKey(m_table.Key(index));
    if (MoveAt(index, newKey)) {
      moved.push_back(Moved{std::move(oldKey), std::move(newKey), m_shown.contains(m_table.Hash(index))});
    }
  };
  if (slice.from == 0) {
    if (const KeyTable::Place place = m_table.Find(TextHash(from)); place != KeyTable::kNone) {
      moveOne(place, std::string(to));
      return true;
    }
  }
  const std::string prefix = std::string(from) + '/';
  const std::uint32_t end = SliceEnd(slice);
  for (std::uint32_t i = slice.from; i < end; ++i) {
    const std::string_view key = m_table.Key(i);
    if (key.starts_with(prefix)) moveOne(i, std::string(to) + std::string(key.substr(from.size())));
  }
  return end == m_table.Places();
}

void PictureOrder::Retain(const std::unordered_set<std::uint64_t>& present) {
  for (std::uint32_t i = 0; i < m_table.Places(); ++i) {
    if (!m_table.Erased(i) && !present.contains(m_table.Hash(i))) RemoveAt(i);
  }
}

void PictureOrder::Retry(std::string_view key) {
  const KeyTable::Place place = m_table.Find(TextHash(key));
  if (place == KeyTable::kNone || m_shown.erase(m_table.Hash(place)) == 0) return;
  if (m_pendingAt[place] == kNotPending) PushPending(place);
  m_new.push_back(place);
}

void PictureOrder::Restore(const SavedRound& saved) {
  m_round = saved.round;
  m_restored = saved.shown;
  std::sort(m_restored.begin(), m_restored.end());
  m_restored.erase(std::unique(m_restored.begin(), m_restored.end()), m_restored.end());
  m_roundWhole = m_restored.empty();
  TakeUpLatest(saved);
}

void PictureOrder::TakeUpLatest(const SavedRound& saved) {
  m_before = saved.before;
  // The shown lines are in the order they were shown, the latest last.
  m_latest.clear();
  for (const auto* list : {&saved.before, &saved.shown}) {
    for (const std::uint64_t hash : *list) {
      m_latest.push_back(hash);
      if (m_latest.size() > kRoundGap) m_latest.pop_front();
    }
  }
  std::vector<std::uint64_t> distinct = saved.shown;
  std::sort(distinct.begin(), distinct.end());
  m_handedOutThisRound = static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
}

std::vector<std::uint64_t> PictureOrder::ShownHashes() const {
  std::vector<std::uint64_t> hashes;
  for (const std::uint64_t hash : m_restored) {
    if (!m_shown.contains(hash)) hashes.push_back(hash);
  }
  const auto latest = [&](std::uint64_t hash) { return std::find(m_latest.begin(), m_latest.end(), hash) != m_latest.end(); };
  for (const std::uint64_t hash : m_shown) {
    if (!latest(hash)) hashes.push_back(hash);
  }
  for (auto it = m_latest.begin(); it != m_latest.end(); ++it) {
    // Once each, at its last place.
    if (m_shown.contains(*it) && std::find(it + 1, m_latest.end(), *it) == m_latest.end()) hashes.push_back(*it);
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
    m_pending.clear();
    for (std::uint32_t i = 0; i < m_table.Places(); ++i) {
      if (!m_table.Erased(i)) m_pending.push_back(i);
    }
    IndexPending();
    m_roundWhole = false;
    TakeUpLatest(saved);
  }
  const std::size_t restoredBefore = m_restored.size();
  for (const std::uint64_t hash : saved.shown) {
    if (m_table.Find(hash) != KeyTable::kNone) {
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
  std::erase_if(m_pending, [&](std::uint32_t index) { return m_shown.contains(m_table.Hash(index)); });
  IndexPending();
}

}  // namespace dalvane::core
