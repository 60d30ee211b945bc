// The photo library following its source while the show runs: pictures
// copied in join the round, removed ones leave it, renamed ones keep their
// place. Each change takes the lock for a short while only: a source that
// tells of a hundred thousand pictures at once is taken in slices, so the
// GUI thread's take never waits behind it.
#include <algorithm>
#include <functional>
#include <thread>

#include "saver/core/library/LibraryWork.h"

namespace dalvane::core {
namespace {

// Pictures applied, or places of the order looked through, under one hold
// of the lock: well under a millisecond's work. Between holds the thread
// steps aside, so the GUI thread's take, waiting for the lock, gets it.
constexpr std::size_t kSlice = 2048;
constexpr std::uint32_t kPlaceSlice = 16384;

}  // namespace

void LibraryWork::Found(std::vector<std::string>& keys, bool asNew) { AddPictures(keys, asNew); }

void LibraryWork::AddPictures(std::vector<std::string>& keys, bool asNew) {
  for (std::size_t from = 0; from < keys.size(); from += kSlice) {
    bool wake = false;
    {
      const std::lock_guard lock(m_mutex);
      const bool wasEmpty = m_empty;
      const std::size_t to = std::min(keys.size(), from + kSlice);
      for (std::size_t i = from; i < to; ++i) {
        std::string& key = keys[i];
        if (!asNew) {
          m_order.Add(std::move(key));
        } else if (m_order.Contains(key)) {
          // Known already: written again. One that failed (read while it
          // was still being copied, say) gets another chance.
          if (m_failedThisRound.erase(TextHash(key)) > 0) m_order.Retry(key);
        } else {
          m_order.AddNew(std::move(key));
        }
      }
      // A folder that had nothing to show has something now.
      if (asNew && !m_order.Exhausted()) m_empty = false;
      // Only a decoder out of pictures waits for these: waking it for each
      // batch of a long walk cost a tenth of the walk.
      wake = m_decoderWantsPictures || wasEmpty != m_empty;
    }
    if (wake) m_wake.notify_all();
    std::this_thread::yield();
  }
  keys.clear();
}

void LibraryWork::InSlices(const std::function<bool(PictureOrder::Slice)>& apply) {
  PictureOrder::Slice slice{0, kPlaceSlice};
  std::uint64_t compactions = 0;
  for (bool done = false; !done;) {
    {
      const std::lock_guard lock(m_mutex);
      // Renumbered since the last slice: from the first place again; what
      // was done already is not done twice.
      if (slice.from != 0 && m_order.Compactions() != compactions) slice.from = 0;
      compactions = m_order.Compactions();
      done = apply(slice);
      ForgetGoneFrames();
      if (m_order.Exhausted()) m_empty = true;
    }
    slice.from += kPlaceSlice;
    std::this_thread::yield();
  }
}

void LibraryWork::Removed(std::string_view keyOrFolder) {
  InSlices([&](PictureOrder::Slice slice) { return m_order.RemoveSlice(keyOrFolder, slice); });
  m_wake.notify_all();
  m_readied.notify_all();
}

void LibraryWork::Renamed(std::string_view from, std::string_view to, bool folder) {
  bool anyMoved = false;
  InSlices([&](PictureOrder::Slice slice) {
    std::vector<PictureOrder::Moved> moved;
    const bool done = m_order.RenameSlice(from, to, slice, moved);
    for (const PictureOrder::Moved& picture : moved) {
      // Shown in this round under its old name: kept as shown under the new.
      if (picture.shown) m_kept.Shown(TextHash(picture.to));
      for (Slot& slot : m_slots) {
        std::replace(slot.keys.begin(), slot.keys.end(), picture.from, picture.to);
        if (slot.portrait && slot.portrait->key == picture.from) slot.portrait->key = picture.to;
      }
    }
    anyMoved = anyMoved || !moved.empty();
    return done;
  });
  if (anyMoved || folder) return;
  // Not known under its old name (it came and went while the library
  // looked elsewhere): it is new.
  std::vector<std::string> found{std::string(to)};
  AddPictures(found, true);
}

void LibraryWork::Relisted(std::vector<std::string>& keys) {
  std::unordered_set<std::uint64_t> present;
  for (const std::string& key : keys) present.insert(TextHash(key));
  {
    const std::lock_guard lock(m_mutex);
    m_order.Retain(present);
    ForgetGoneFrames();
    if (m_order.Exhausted()) m_empty = true;
  }
  // Those known already stay where they are in the round.
  AddPictures(keys, true);
  m_readied.notify_all();
}

void LibraryWork::ForgetGoneFrames() {
  const auto gone = [&](const std::string& key) { return !m_order.Contains(key); };
  for (Slot& slot : m_slots) {
    if (slot.ready && std::any_of(slot.keys.begin(), slot.keys.end(), gone)) slot.ready.reset();
    if (slot.portrait && gone(slot.portrait->key)) slot.portrait.reset();
  }
}

}  // namespace dalvane::core
