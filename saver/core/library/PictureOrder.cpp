/*
 * Deals out the keys of a picture library in random order, round by round, and keeps track of what
 * each round has shown. A key gets a place, an index shared by m_keys and m_hashes; m_pending and
 * m_new queue places, while the shown, restored, latest and round-before lists hold hashes, which
 * stay valid when StartRound renumbers the places. Restore comes first, then Add for each find and
 * ScanComplete; Next hands a key out and MarkShown later confirms it. ShownHashes and Merge
 * exchange that state with a saved round.
 */
#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {

std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    // Through unsigned char, bytes above 0x7F hash alike whether char is signed or not, so saved
    // hashes keep matching UTF-8 names.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// 2 pictures give 1, 3 give 2, 8 give 4, and from 10 on it is kRoundGap.
std::size_t RoundGapFor(std::size_t pictures) {
  if (pictures < 2) return 0;
  return std::min({kRoundGap, pictures - 1, std::max<std::size_t>(2, pictures / 2)});
}

void PictureOrder::Add(std::string key) {
  const std::uint64_t hash = TextHash(key);
  const auto index = static_cast<std::uint32_t>(m_keys.size());
  if (!m_index.emplace(hash, index).second) return;
  // A saved hash turns into a shown one here, which keeps the key out of m_pending below. The
  // search needs m_restored sorted.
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

void PictureOrder::AddNew(std::string key) {
  const std::size_t before = m_pending.size();
  Add(std::move(key));
  // Only a key that Add really queued counts as new; one already known or shown leaves m_pending
  // as it was.
  if (m_pending.size() > before) m_new.push_back(m_pending.back());
}

std::optional<std::string> PictureOrder::NextNew() {
  while (!m_new.empty()) {
    const std::size_t pick = m_random.Below(static_cast<std::uint32_t>(m_new.size()));
    const std::uint32_t index = m_new[pick];
    // The last entry fills the gap, since order means nothing in a list drawn from at random.
    m_new[pick] = m_new.back();
    m_new.pop_back();
    // Gone or shown meanwhile: no longer due.
    if (!TakePending(index)) continue;
    HandedOut(index);
    return m_keys[index];
  }
  return std::nullopt;
}

bool PictureOrder::TakePending(std::uint32_t index) {
  const auto it = std::find(m_pending.begin(), m_pending.end(), index);
  if (it == m_pending.end()) return false;
  *it = m_pending.back();
  m_pending.pop_back();
  return true;
}

std::optional<std::string> PictureOrder::Next() {
  if (std::optional<std::string> fresh = NextNew()) return fresh;
  if (m_pending.empty()) {
    // Until the scan is complete an empty m_pending means waiting, not the end of the round.
    if (!m_scanComplete || m_keys.empty()) return std::nullopt;
    StartRound();
    if (m_pending.empty()) return std::nullopt;  // every picture had gone
  }
  const std::size_t pick = Pick();
  const std::uint32_t index = m_pending[pick];
  m_pending[pick] = m_pending.back();
  m_pending.pop_back();
  HandedOut(index);
  return m_keys[index];
}

std::size_t PictureOrder::Pick() {
  const auto size = static_cast<std::uint32_t>(m_pending.size());
  // With 5 in m_before and 2 handed out, the newest 3 are still barred; from the sixth picture on,
  // none is.
  const std::size_t keptAway = m_handedOutThisRound < m_before.size() ? m_before.size() - m_handedOutThisRound : 0;
  if (keptAway == 0) return m_random.Below(size);
  // The newest `keptAway` of the round before may not come here.
  const auto barred = [&](std::uint32_t index) {
    return std::find(m_before.end() - static_cast<std::ptrdiff_t>(keptAway), m_before.end(), m_hashes[index]) !=
           m_before.end();
  };
  const auto allowed = static_cast<std::uint32_t>(std::count_if(m_pending.begin(), m_pending.end(),
                                                                [&](std::uint32_t index) { return !barred(index); }));
  // None allowed only where pictures went during the round: any will do.
  if (allowed == 0) return m_random.Below(size);
  std::uint32_t nth = m_random.Below(allowed);
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    // Only allowed entries count nth down. With nth 1 and the second entry barred, the first
    // brings nth to 0, the second is skipped and the third is returned.
    if (!barred(m_pending[i]) && nth-- == 0) return i;
  }
  return 0;
}

void PictureOrder::HandedOut(std::uint32_t index) {
  const std::uint64_t hash = m_hashes[index];
  m_latest.push_back(hash);
  if (m_latest.size() > kRoundGap) m_latest.pop_front();
  // Handed out again in a later round, a picture takes that round's number, so MarkShown then
  // counts it there.
  m_unshown[hash] = m_round;
  ++m_handedOutThisRound;
}

bool PictureOrder::MarkShown(std::string_view key) {
  const std::uint64_t hash = TextHash(key);
  if (const auto it = m_unshown.find(hash); it != m_unshown.end()) {
    // Handed out in round 4 and shown when m_round is 5, it leaves m_shown alone and so stays due
    // in round 5.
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
  // RemoveAt drops a key from m_index but only blanks it in m_keys, so differing sizes reveal
  // gaps. Closing them renumbers the places, which is possible only here, where m_new is empty and
  // m_pending is about to be refilled.
  if (m_index.size() != m_keys.size()) {
    // Pictures have gone: their places are let go between rounds.
    std::erase(m_keys, std::string());
    m_hashes.clear();
    m_index.clear();
    for (std::uint32_t i = 0; i < m_keys.size(); ++i) {
      m_hashes.push_back(TextHash(m_keys[i]));
      m_index.emplace(m_hashes.back(), i);
    }
  }
  m_pending.resize(m_keys.size());
  for (std::uint32_t i = 0; i < m_pending.size(); ++i) m_pending[i] = i;
  // What the round before ended with keeps away from this one's start.
  const std::size_t gap = std::min(RoundGapFor(m_pending.size()), m_latest.size());
  m_before.assign(m_latest.end() - static_cast<std::ptrdiff_t>(gap), m_latest.end());
}

void PictureOrder::Remove(std::string_view keyOrFolder) {
  if (const auto it = m_index.find(TextHash(keyOrFolder)); it != m_index.end()) return RemoveAt(it->second);
  // The slash keeps "2024" from also taking "2024-old/a.jpg".
  const std::string prefix = std::string(keyOrFolder) + '/';
  for (std::uint32_t i = 0; i < m_keys.size(); ++i) {
    if (m_keys[i].starts_with(prefix)) RemoveAt(i);
  }
}

// Blanks the place instead of erasing it, so the places held in m_pending, m_new and m_index stay
// right, also for callers looping over m_keys. An entry left in m_new is dropped by NextNew.
void PictureOrder::RemoveAt(std::uint32_t index) {
  const std::uint64_t hash = m_hashes[index];
  m_index.erase(hash);
  m_shown.erase(hash);
  m_keys[index].clear();
  TakePending(index);
}

bool PictureOrder::MoveAt(std::uint32_t index, std::string to) {
  const std::uint64_t hash = TextHash(to);
  // The picture already at the new key keeps its own place and shown state; the moved one's are
  // dropped.
  if (m_index.contains(hash)) {
    RemoveAt(index);
    return false;
  }
  m_index.erase(m_hashes[index]);
  m_index.emplace(hash, index);
  // m_pending needs no change, as it holds the place, but m_shown goes by hash and has to follow
  // the new key.
  if (m_shown.erase(m_hashes[index]) > 0) m_shown.insert(hash);
  m_keys[index] = std::move(to);
  m_hashes[index] = hash;
  return true;
}

std::vector<PictureOrder::Moved> PictureOrder::Rename(std::string_view from, std::string_view to) {
  std::vector<Moved> moved;
  const auto moveOne = [&](std::uint32_t index, std::string newKey) {
    // Copied first, because MoveAt overwrites or blanks the key. A picture merged into another is
    // not reported.
    std::string oldKey = m_keys[index];
    if (MoveAt(index, newKey)) {
      moved.push_back(Moved{std::move(oldKey), std::move(newKey), m_shown.contains(m_hashes[index])});
    }
  };
  if (const auto it = m_index.find(TextHash(from)); it != m_index.end()) {
    moveOne(it->second, std::string(to));
    return moved;
  }
  const std::string prefix = std::string(from) + '/';
  for (std::uint32_t i = 0; i < m_keys.size(); ++i) {
    // From "2024" to "old/2024", "2024/beach.jpg" keeps its tail "/beach.jpg" and becomes
    // "old/2024/beach.jpg".
    if (m_keys[i].starts_with(prefix)) moveOne(i, std::string(to) + m_keys[i].substr(from.size()));
  }
  return moved;
}

void PictureOrder::Retain(const std::unordered_set<std::uint64_t>& present) {
  for (std::uint32_t i = 0; i < m_keys.size(); ++i) {
    if (!m_keys[i].empty() && !present.contains(m_hashes[i])) RemoveAt(i);
  }
}

void PictureOrder::Retry(std::string_view key) {
  const auto it = m_index.find(TextHash(key));
  if (it == m_index.end() || m_shown.erase(it->first) == 0) return;
  // It has to be in both lists: NextNew passes over an entry of m_new that is not pending.
  m_pending.push_back(it->second);
  m_new.push_back(it->second);
}

void PictureOrder::Restore(const SavedRound& saved) {
  m_round = saved.round;
  m_restored = saved.shown;
  // Sorted for the binary search in Add; the order of showing is taken from `saved` itself by
  // TakeUpLatest.
  std::sort(m_restored.begin(), m_restored.end());
  m_restored.erase(std::unique(m_restored.begin(), m_restored.end()), m_restored.end());
  m_roundWhole = m_restored.empty();
  TakeUpLatest(saved);
}

void PictureOrder::TakeUpLatest(const SavedRound& saved) {
  m_before = saved.before;
  // The shown lines are in the order they were shown, the latest last.
  m_latest.clear();
  // The round before goes in first, so a short round is filled up from it: before A to E and shown
  // F, G leave C, D, E, F, G.
  for (const auto* list : {&saved.before, &saved.shown}) {
    for (const std::uint64_t hash : *list) {
      m_latest.push_back(hash);
      if (m_latest.size() > kRoundGap) m_latest.pop_front();
    }
  }
  std::vector<std::uint64_t> distinct = saved.shown;
  std::sort(distinct.begin(), distinct.end());
  // Counting each saved picture once lets Pick carry on at the right place: after 2 shown, only
  // the newest 3 of 5 are still kept away.
  m_handedOutThisRound = static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
}

// Three groups without overlap: saved hashes not matched yet, shown ones no longer among the
// latest, then the latest in order. TakeUpLatest relies on that tail, as m_shown itself has no
// order.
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
    // Built from m_index, so places of removed pictures stay out; those the other show has shown
    // are dropped at the end.
    for (const auto& [hash, index] : m_index) m_pending.push_back(index);
    m_roundWhole = false;
    TakeUpLatest(saved);
  }
  const std::size_t restoredBefore = m_restored.size();
  for (const std::uint64_t hash : saved.shown) {
    if (m_index.contains(hash)) {
      if (m_shown.insert(hash).second) m_roundWhole = false;
    } else if (!m_scanComplete) {
      m_restored.push_back(hash);  // the scan may yet find it
    }
  }
  // The hashes added above went in at the end, so the order Add searches by is restored.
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
