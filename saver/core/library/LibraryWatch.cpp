// The photo library following its source while the show runs: pictures
// copied in join the round, removed ones leave it, renamed ones keep their
// place. Each change takes the lock for a short while only: a source that
// tells of a hundred thousand pictures at once is taken in slices, so the
// GUI thread's take never waits behind it.
#include <algorithm>

#include "saver/core/library/LibraryWork.h"

namespace dalvane::core {
namespace {

// Pictures applied under one hold of the lock: about a millisecond's work.
constexpr std::size_t kSlice = 2048;

}  // namespace

void LibraryWork::Found(std::vector<std::string>& keys, bool asNew) { AddPictures(keys, asNew); }

void LibraryWork::AddPictures(std::vector<std::string>& keys, bool asNew) {
  for (std::size_t from = 0; from < keys.size(); from += kSlice) {
    {
      const std::lock_guard lock(m_mutex);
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
    }
    m_wake.notify_all();
  }
  keys.clear();
}

void LibraryWork::Removed(std::string_view keyOrFolder) {
  {
    const std::lock_guard lock(m_mutex);
    m_order.Remove(keyOrFolder);
    ForgetGoneFrames();
    if (m_order.Exhausted()) m_empty = true;
  }
  m_wake.notify_all();
  m_readied.notify_all();
}

void LibraryWork::Renamed(std::string_view from, std::string_view to, bool folder) {
  {
    const std::lock_guard lock(m_mutex);
    const std::vector<PictureOrder::Moved> moved = m_order.Rename(from, to);
    for (const PictureOrder::Moved& picture : moved) {
      // Shown in this round under its old name: kept as shown under the new.
      if (picture.shown) m_kept.Shown(TextHash(picture.to));
      for (Slot& slot : m_slots) {
        if (slot.key == picture.from) slot.key = picture.to;
      }
    }
    ForgetGoneFrames();
    if (m_order.Exhausted()) m_empty = true;
    if (!moved.empty() || folder) return;
  }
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
  for (Slot& slot : m_slots) {
    if (slot.ready && !m_order.Contains(slot.key)) slot.ready.reset();
  }
}

}  // namespace dalvane::core
