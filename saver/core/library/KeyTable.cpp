/*
 * Adds, finds, renames and erases keys by their 64-bit hash alone: texts are never compared, so
 * keys with equal hashes count as one. A place indexes both m_refs and m_hashes, and m_slots leads
 * from a hash to its place. Erasing and renaming leave the old text in its block until Compact
 * copies the live ones together. Compact also renumbers the places, so a place held by a caller is
 * good only until then.
 */
#include "saver/core/library/KeyTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dalvane::core {

KeyTable::Ref KeyTable::Store(std::string_view key) {
  // Keys are paths: far shorter than a block.
  if (key.size() > kBlockBytes) throw std::length_error("key longer than a block");
  if (kBlockBytes - m_blockUsed < key.size()) {
    // 4096 blocks of text (4 GB) before the references run out.
    if (m_blocks.size() >= (std::size_t{1} << (32 - kBlockBits))) throw std::length_error("key texts too large");
    m_blocks.push_back(std::make_unique<char[]>(kBlockBytes));
    m_blockUsed = 0;
  }
  // Block 3 at offset 5 gives 3 << 20 | 5 = 3145733, which Key splits again.
  const Ref ref{static_cast<std::uint32_t>((m_blocks.size() - 1) << kBlockBits | m_blockUsed),
                static_cast<std::uint32_t>(key.size())};
  std::memcpy(m_blocks.back().get() + m_blockUsed, key.data(), key.size());
  m_blockUsed += key.size();
  m_storedBytes += key.size();
  m_liveBytes += key.size();
  return ref;
}

// The view points into the block itself, which stays put as keys are added, until Compact.
std::string_view KeyTable::Key(Place place) const {
  const Ref& ref = m_refs[place];
  if (ref.length == kErased) return {};
  return {m_blocks[ref.at >> kBlockBits].get() + (ref.at & (kBlockBytes - 1)), ref.length};
}

// The search ends because at least half the slots are free.
KeyTable::Place KeyTable::Find(std::uint64_t hash) const {
  if (m_slots.empty()) return kNone;
  for (std::size_t slot = Slot(hash);; slot = (slot + 1) & (m_slots.size() - 1)) {
    const Place place = m_slots[slot];
    if (place == kNone) return kNone;
    if (m_hashes[place] == hash) return place;
  }
}

void KeyTable::Index(Place place) {
  std::size_t slot = Slot(m_hashes[place]);
  while (m_slots[slot] != kNone) slot = (slot + 1) & (m_slots.size() - 1);
  m_slots[slot] = place;
}

// Linear probing's deletion: later places of the run move back into the
// gap where their own slot allows, so no place is lost behind it.
void KeyTable::Unindex(Place place) {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t gap = Slot(m_hashes[place]);
  while (m_slots[gap] != place) gap = (gap + 1) & mask;
  m_slots[gap] = kNone;
  for (std::size_t slot = (gap + 1) & mask; m_slots[slot] != kNone; slot = (slot + 1) & mask) {
    const std::size_t home = Slot(m_hashes[m_slots[slot]]);
    // It may fill the gap unless its home lies in (gap, slot], cyclically.
    const bool stays = gap <= slot ? (home > gap && home <= slot) : (home > gap || home <= slot);
    // With 16 slots, gap 14 and slot 1, homes 15, 0 and 1 stay; home 13 or 14 moves, as a search
    // from there would stop at the gap.
    if (stays) continue;
    m_slots[gap] = m_slots[slot];
    m_slots[slot] = kNone;
    gap = slot;
  }
}

void KeyTable::Resize(std::size_t slots) {
  m_slots.assign(slots, kNone);
  m_shift = 64;
  // 16 slots make the shift 60, so Slot keeps the product's top four bits.
  for (std::size_t size = slots; size > 1; size /= 2) --m_shift;
}

void KeyTable::Grow() {
  Resize(std::max<std::size_t>(16, m_slots.size() * 2));
  for (Place place = 0; place < m_refs.size(); ++place) {
    if (!Erased(place)) Index(place);
  }
}

KeyTable::Place KeyTable::Add(std::string_view key, std::uint64_t hash) {
  if (Find(hash) != kNone) return kNone;
  const auto place = static_cast<Place>(m_refs.size());
  m_refs.push_back(Store(key));
  m_hashes.push_back(hash);
  ++m_count;
  // The eighth key gives 9 * 2 > 16 and doubles 16 slots to 32. Grow indexes the new place with
  // the rest, so it must not be indexed again.
  if ((m_count + 1) * 2 > m_slots.size()) {
    Grow();
  } else {
    Index(place);
  }
  return place;
}

void KeyTable::Erase(Place place) {
  // Unindex would search without end for a place that no slot holds.
  if (Erased(place)) return;
  Unindex(place);
  m_liveBytes -= m_refs[place].length;
  m_refs[place].length = kErased;
  --m_count;
}

bool KeyTable::Rename(Place place, std::string_view key, std::uint64_t hash) {
  const Place other = Find(hash);
  if (other == place) return true;
  if (other != kNone) return false;
  // Unindex starts from the old hash, so it runs before m_hashes changes.
  Unindex(place);
  m_liveBytes -= m_refs[place].length;
  m_refs[place] = Store(key);
  m_hashes[place] = hash;
  Index(place);
  return true;
}

// Renames alone count only once the stored texts exceed twice the live ones by more than a block.
bool KeyTable::Sparse() const { return m_count != m_refs.size() || m_storedBytes > 2 * m_liveBytes + kBlockBytes; }

void KeyTable::Compact() {
  // The texts are copied into new blocks (the old go as a whole at the
  // end); references and hashes move down in place.
  std::vector<std::unique_ptr<char[]>> oldBlocks = std::move(m_blocks);
  m_blocks.clear();
  m_blockUsed = kBlockBytes;
  m_storedBytes = m_liveBytes = 0;
  Place to = 0;
  for (Place place = 0; place < m_refs.size(); ++place) {
    const Ref ref = m_refs[place];
    if (ref.length == kErased) continue;
    // `to` never passes `place`, so no reference is overwritten before it is read.
    m_refs[to] = Store({oldBlocks[ref.at >> kBlockBits].get() + (ref.at & (kBlockBytes - 1)), ref.length});
    m_hashes[to] = m_hashes[place];
    ++to;
  }
  m_refs.resize(to);
  m_refs.shrink_to_fit();
  m_hashes.resize(to);
  m_hashes.shrink_to_fit();
  oldBlocks.clear();
  std::size_t slots = 16;
  while ((m_count + 1) * 2 > slots) slots *= 2;
  Resize(slots);
  m_slots.shrink_to_fit();
  for (Place place = 0; place < to; ++place) Index(place);
}

}  // namespace dalvane::core
