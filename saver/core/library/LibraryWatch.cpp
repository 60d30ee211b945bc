// The photo library following its folder while the show runs: pictures
// copied in join the round, removed ones leave it, renamed ones keep their
// place. Where the system gives no more watches, the tree is looked over
// again now and then instead.
#include <algorithm>
#include <chrono>

#include "saver/core/library/LibraryWork.h"
#include "saver/core/library/OtherFormats.h"

namespace dalvane::core {
namespace {

using Clock = std::chrono::steady_clock;

// A look over the whole tree takes at most a fifth of the time.
constexpr int kRescanPauseShare = 4;
// While every folder is watched, a wait ends only with a change or the show.
constexpr std::chrono::milliseconds kWatchedWait = std::chrono::hours(1);

bool Hidden(const std::string& key) {
  return key.front() == '.' || key.find("/.") != std::string::npos;
}

}  // namespace

void LibraryWork::FollowChanges() {
  FolderWatcher& watcher = *m_services.watcher;
  const Clock::duration pause = m_services.rescanPause;
  Clock::time_point nextRescan = Clock::now() + pause;
  while (!m_stop) {
    // Rounded up: a wait that ends a moment early would spin until the look is due.
    const auto untilRescan =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(nextRescan - Clock::now(), Clock::duration{}));
    bool lost = false;
    for (const FolderChange& change : watcher.Wait(m_watchRefused ? untilRescan : kWatchedWait)) {
      if (m_stop) return;
      lost = Apply(change) || lost;
    }
    if (m_stop) return;
    if (lost || (m_watchRefused && Clock::now() >= nextRescan)) {
      const Clock::time_point start = Clock::now();
      Rescan();
      nextRescan = Clock::now() + std::max(pause, (Clock::now() - start) * kRescanPauseShare);
    }
  }
}

bool LibraryWork::Apply(const FolderChange& change) {
  if (change.kind == FolderChange::Kind::Lost) return true;
  const std::optional<std::string> key = KeyOf(change.path);
  const std::optional<std::string> newKey =
      change.kind == FolderChange::Kind::Renamed ? KeyOf(change.newPath) : std::nullopt;
  if (change.kind == FolderChange::Kind::Added || (change.kind == FolderChange::Kind::Renamed && !key)) {
    // Moved in from outside the library, or from a hidden name (a file
    // copied under a temporary name first): it is new.
    const std::filesystem::path& now = change.kind == FolderChange::Kind::Added ? change.path : change.newPath;
    const std::optional<std::string>& nowKey = change.kind == FolderChange::Kind::Added ? key : newKey;
    if (nowKey) Added(*nowKey, now, change.folder);
    return false;
  }
  if (!key) return false;
  if (change.kind == FolderChange::Kind::Renamed && newKey) {
    Renamed(*key, *newKey, change.folder);
    return false;
  }
  // Removed, or moved out of the library (or to a hidden name).
  {
    const std::lock_guard lock(m_mutex);
    m_order.Remove(*key);
    ForgetGoneFrames();
    if (m_order.Exhausted()) m_empty = true;
  }
  m_wake.notify_all();
  m_readied.notify_all();
  return false;
}

void LibraryWork::Added(const std::string& key, const std::filesystem::path& path, bool folder) {
  std::vector<std::string> found;
  if (folder) {
    if (!m_settings.recursive) return;
    // Made anew, it may have had a folder of the same name before it.
    if (const std::optional<std::filesystem::path> real = m_services.lister->RealPath(path)) {
      std::erase_if(m_walked, [&](const std::filesystem::path& walked) {
        const auto [end, ignored] = std::mismatch(real->begin(), real->end(), walked.begin(), walked.end());
        return end == real->end();
      });
    }
    Walk(path, key, true, [&](std::string found_key) { found.push_back(std::move(found_key)); }, [] {});
  } else if (HasPictureExtension(key, LibraryExtensions())) {
    const std::lock_guard lock(m_mutex);
    // Known already: written again. One that failed (read while it was
    // still being copied, say) gets another chance.
    if (m_order.Contains(key)) {
      if (m_failedThisRound.erase(TextHash(key)) > 0) m_order.Retry(key);
      m_wake.notify_all();
      return;
    }
    found.push_back(key);
  }
  AddPictures(found, true);
}

void LibraryWork::Renamed(const std::string& from, const std::string& to, bool folder) {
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
    // A picture renamed to a name that is no picture's leaves the library.
    if (!folder && m_order.Contains(to) && !HasPictureExtension(to, LibraryExtensions())) m_order.Remove(to);
    ForgetGoneFrames();
    if (m_order.Exhausted()) m_empty = true;
    if (!moved.empty() || folder) return;
  }
  // Not a picture before (a name the scan passes over): it may be one now.
  Added(to, m_root / PathFromUtf8(to), false);
}

void LibraryWork::Rescan() {
  std::vector<std::string> found;
  m_walked.clear();
  Walk(m_root, "", false, [&](std::string key) { found.push_back(std::move(key)); }, [] {});
  if (m_stop) return;
  std::unordered_set<std::uint64_t> present;
  for (const std::string& key : found) present.insert(TextHash(key));
  {
    const std::lock_guard lock(m_mutex);
    m_order.Retain(present);
    ForgetGoneFrames();
    if (m_order.Exhausted()) m_empty = true;
  }
  // Those known already stay where they are in the round.
  AddPictures(found, true);
  m_readied.notify_all();
}

std::optional<std::string> LibraryWork::KeyOf(const std::filesystem::path& path) const {
  const std::filesystem::path relative = path.lexically_relative(m_root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  const std::u8string text = relative.generic_u8string();
  std::string key(text.begin(), text.end());
  if (key.empty() || key == "." || Hidden(key)) return std::nullopt;
  if (!m_settings.recursive && key.find('/') != std::string::npos) return std::nullopt;
  return key;
}

void LibraryWork::ForgetGoneFrames() {
  for (Slot& slot : m_slots) {
    if (slot.ready && !m_order.Contains(slot.key)) slot.ready.reset();
  }
}

}  // namespace dalvane::core
