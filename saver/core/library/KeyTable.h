// The library's picture keys, held compactly: the texts side by side in
// blocks of their own, each place a reference and a hash, found by hash in
// an open table of places. A million keys of 25 bytes take about 45 MB
// (as strings in a hash map they took 110) and are added without a
// memory allocation each.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dalvane::core {

class KeyTable {
 public:
  using Place = std::uint32_t;
  static constexpr Place kNone = UINT32_MAX;

  // The new key's place, at the end; kNone when the key is there already.
  Place Add(std::string_view key, std::uint64_t hash);
  Place Find(std::uint64_t hash) const;
  // Empty once erased.
  std::string_view Key(Place place) const;
  std::uint64_t Hash(Place place) const { return m_hashes[place]; }
  bool Erased(Place place) const { return m_refs[place].length == kErased; }
  void Erase(Place place);
  // The place takes another key; false, and nothing changed, when that key
  // is another place's.
  bool Rename(Place place, std::string_view key, std::uint64_t hash);

  // Places handed out, erased ones included, and the keys there are.
  std::size_t Places() const { return m_refs.size(); }
  std::size_t Count() const { return m_count; }
  // Whether compacting would give back much: erased places, or texts left
  // behind by renames.
  bool Sparse() const;
  // Erased places dropped, the rest renumbered in their order.
  void Compact();

 private:
  // Where a key's text is: its block (the high bits) and its offset there.
  struct Ref {
    std::uint32_t at = 0;
    std::uint32_t length = 0;
  };
  static constexpr std::uint32_t kErased = UINT32_MAX;
  static constexpr int kBlockBits = 20;
  static constexpr std::size_t kBlockBytes = std::size_t{1} << kBlockBits;

  Ref Store(std::string_view key);
  // The hash's bits mixed into the slot's: the low bits of an FNV hash of
  // names that differ in a digit or two fall into long runs.
  std::size_t Slot(std::uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  void Index(Place place);
  void Unindex(Place place);
  void Grow();
  void Resize(std::size_t slots);

  std::vector<std::unique_ptr<char[]>> m_blocks;
  std::size_t m_blockUsed = kBlockBytes;  // of the last block
  std::vector<Ref> m_refs;
  std::vector<std::uint64_t> m_hashes;
  std::vector<Place> m_slots;  // a power of two of them, at most half taken; kNone: free
  int m_shift = 64;            // 64 less the slots' bits
  std::size_t m_count = 0;
  std::size_t m_liveBytes = 0, m_storedBytes = 0;
};

}  // namespace dalvane::core
