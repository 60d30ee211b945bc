// The library's showing order: a shuffle in which no picture comes again
// until every picture has been shown. Pictures join while the scan finds
// them, and what has been shown in the current round can be saved and taken
// up again, so the round goes on after a restart.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "effects/Random.h"
#include "saver/core/library/OrderText.h"

namespace dalvane::core {

// A stable 64-bit hash of a text (FNV-1a): names the saved round of a
// folder, and keeps the saved rounds free of the pictures' names.
std::uint64_t TextHash(std::string_view text);

// How many of the last pictures of a round a new round keeps away from its
// start: the picture at place i of the new round (0 the first) is none of
// the last (few - i) of the round before, so no picture comes back within
// few + 1 pictures across the boundary. Fewer where the round is small: no
// more than half of it, and never all of it (one picture must be allowed
// first), but at least two where it can be, so a folder of three never
// shows A, B, A.
inline constexpr std::size_t kRoundGap = 5;
std::size_t RoundGapFor(std::size_t pictures);

class PictureOrder {
 public:
  explicit PictureOrder(fx::Random& random) : m_random(random) {}

  // A picture found by the scan (its path under the library folder). One
  // shown earlier in this round waits for the next round; one already known
  // is not added twice.
  void Add(std::string key);
  // The scan has found everything it will find: saved pictures that matched
  // none found are let go.
  void ScanComplete();

  // The next picture, or nothing while every picture found so far has been
  // shown in this round and the scan may still find more. Once the scan is
  // complete and all have been shown, a new round starts, which keeps the
  // last pictures of the round before away from its start (RoundGapFor).
  std::optional<std::string> Next();
  // The picture reached the screen (or failed for good): it counts as shown
  // in the round that is kept. A picture prepared ahead but never shown
  // does not, so it comes early in the round after a restart. One handed
  // out in the round before (prepared for a monitor while another started
  // the next round) was shown in that round: false, and it stays due in
  // this one.
  bool MarkShown(std::string_view key);

  // Nothing found and the scan is complete: there will never be a picture.
  bool Exhausted() const { return m_scanComplete && m_index.empty(); }
  std::size_t Count() const { return m_index.size(); }
  bool Contains(std::string_view key) const { return m_index.contains(TextHash(key)); }

  // The folder changed while the show runs.
  // A picture that came meanwhile joins the current round, and comes
  // before those found at the start (so it is seen within a few pictures).
  void AddNew(std::string key);
  // Gone: the picture, or for a folder every picture under it. It leaves
  // the round and is not saved as shown.
  void Remove(std::string_view keyOrFolder);
  struct Moved {
    std::string from, to;
    bool shown;  // shown in this round, and so under its new name
  };
  // Moved within the library (a picture, or a folder and all under it): it
  // keeps its place in the round, so a picture shown is not shown again.
  // One moved onto a picture that is there already merges with it.
  std::vector<Moved> Rename(std::string_view from, std::string_view to);
  // A look over the whole tree found only these: the rest have gone.
  void Retain(const std::unordered_set<std::uint64_t>& present);
  // Counted as shown, but changed since (it failed while it was still being
  // copied, say): it is due again in this round.
  void Retry(std::string_view key);

  // Rounds are numbered as they start; a saved round keeps its number.
  std::uint64_t Round() const { return m_round; }
  // Every picture of the current round has been handed out by Next, and
  // the scan can add none to it.
  bool RoundDone() const { return m_scanComplete && m_pending.empty(); }
  // The current round offered every picture in this run: it was not taken
  // up part-way from a saved round.
  bool RoundWhole() const { return m_roundWhole; }

  // Takes up a saved round. Call before the first Add.
  void Restore(const SavedRound& saved);
  // What the current round has shown, to be saved, saved pictures not yet
  // matched by the scan included; the latest shown come last, in the order
  // they were handed out, so a restart knows which they were.
  std::vector<std::uint64_t> ShownHashes() const;
  // The last pictures of the round before, oldest first, to be saved with
  // the round: after a restart they still keep away from its start.
  const std::vector<std::uint64_t>& Before() const { return m_before; }
  // Another show of the same library saved this round meanwhile: its shown
  // pictures count as shown here too. A round of a later number replaces
  // ours (that show has started the next round already); an earlier one is
  // stale and changes nothing.
  void Merge(const SavedRound& saved);

 private:
  void StartRound();
  // The place in m_pending of the next picture: any at random, but none of
  // those of the round before it must keep away from this place.
  std::size_t Pick();
  // A picture handed out: the latest ones are remembered.
  void HandedOut(std::uint32_t index);
  // Takes up the order of a saved round as the latest handed out.
  void TakeUpLatest(const SavedRound& saved);
  // Drops from the round's pending pictures every one shown meanwhile.
  void DropShownFromPending();
  void RemoveAt(std::uint32_t index);
  // Takes the place out of the pending ones; false when it is not there.
  bool TakePending(std::uint32_t index);
  std::optional<std::string> NextNew();
  // Moves one picture to a new key; false when that key is taken already.
  bool MoveAt(std::uint32_t index, std::string to);

  fx::Random& m_random;
  std::vector<std::string> m_keys;                            // every picture found; empty: gone since
  std::vector<std::uint64_t> m_hashes;                         // the hash of each
  std::unordered_map<std::uint64_t, std::uint32_t> m_index;   // a key's hash -> its place in m_keys
  std::vector<std::uint32_t> m_pending;                        // places in m_keys not yet shown this round
  std::vector<std::uint32_t> m_new;                            // of those, the ones that came during the show
  std::unordered_set<std::uint64_t> m_shown;                   // hashes of the keys shown this round
  std::vector<std::uint64_t> m_restored;  // sorted hashes of a saved round not yet matched by the scan
  std::deque<std::uint64_t> m_latest;     // the last kRoundGap handed out, oldest first
  std::vector<std::uint64_t> m_before;    // the round before's last RoundGapFor(round) pictures, oldest first
  std::size_t m_handedOutThisRound = 0;
  // Handed out but not yet shown, with the round each was handed out in.
  std::unordered_map<std::uint64_t, std::uint64_t> m_unshown;
  bool m_scanComplete = false;
  std::uint64_t m_round = 0;
  bool m_roundWhole = true;
};

}  // namespace dalvane::core
