#include "saver/core/library/FolderSource.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/ReadFile.h"
#include "saver/core/library/Photo.h"

namespace dalvane::core {
namespace {

using Clock = std::chrono::steady_clock;

// Found pictures go to the library in batches: its lock is then taken a few
// hundred times for a large tree rather than once a file.
constexpr std::size_t kScanBatch = 512;
// A look over the whole tree takes at most a fifth of the time.
constexpr int kRescanPauseShare = 4;

bool Hidden(const std::string& key) { return key.front() == '.' || key.find("/.") != std::string::npos; }

// The lister as the walk sees it: before each folder is listed, which on a
// slow or network disk may take long or never end, what was found so far
// is handed over (so no picture waits behind the listing) and the folder is
// watched (so nothing added while it is listed is missed).
class HandingOverLister final : public FolderLister {
 public:
  HandingOverLister(FolderLister& lister, std::function<void(const std::filesystem::path&)> beforeListing)
      : m_lister(lister), m_beforeListing(std::move(beforeListing)) {}
  std::optional<std::vector<FolderEntry>> List(const std::filesystem::path& folder) override {
    m_beforeListing(folder);
    return m_lister.List(folder);
  }
  std::optional<std::filesystem::path> RealPath(const std::filesystem::path& folder) override {
    return m_lister.RealPath(folder);
  }

 private:
  FolderLister& m_lister;
  std::function<void(const std::filesystem::path&)> m_beforeListing;
};

}  // namespace

FolderSource::FolderSource(FolderSourceSetup setup) : m_setup(std::move(setup)), m_root(m_setup.folder) {}

void FolderSource::List(PhotoChanges& changes, const std::atomic<bool>& stop) {
  if (m_setup.watcher) m_rootIdentity = m_setup.watcher->Identity(m_root);
  std::vector<std::string> batch;
  const auto handOver = [&] {
    if (!batch.empty()) changes.Found(batch, false);
  };
  Walk(m_root, "",
       [&](std::string key) {
         batch.push_back(std::move(key));
         // A library waiting for pictures gets each one at once.
         if (batch.size() >= kScanBatch || changes.Waiting()) handOver();
       },
       handOver, stop);
  handOver();
}

void FolderSource::Walk(const std::filesystem::path& folder, const std::string& prefix, const PictureFound& found,
                        const std::function<void()>& beforeListing, const std::atomic<bool>& stop) {
  FolderWatcher* watcher = m_setup.watcher.get();
  HandingOverLister lister(*m_setup.lister, [&](const std::filesystem::path& listed) {
    beforeListing();
    if (watcher != nullptr && !m_watchRefused && !watcher->Watch(listed)) m_watchRefused = true;
  });
  const ScanOptions options{m_setup.recursive, m_setup.extensions};
  ScanFolder(folder, options, lister,
             [&](std::string key) { found(prefix.empty() ? std::move(key) : prefix + '/' + key); }, stop, m_walked);
}

void FolderSource::Follow(PhotoChanges& changes, const std::atomic<bool>& stop) {
  if (!m_setup.watcher) return;
  FolderWatcher& watcher = *m_setup.watcher;
  const Clock::duration pause = m_setup.rescanPause;
  Clock::time_point nextRescan = Clock::now() + pause;
  Clock::time_point nextRootLook = Clock::now() + m_setup.rootLookPause;
  while (!stop) {
    const Clock::time_point due = m_watchRefused ? std::min(nextRescan, nextRootLook) : nextRootLook;
    // Rounded up: a wait that ends a moment early would spin until the look is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(due - Clock::now(), Clock::duration{}));
    bool relist = false;
    for (const FolderChange& change : watcher.Wait(wait)) {
      if (stop) return;
      relist = Apply(change, changes, stop) || relist;
    }
    if (stop) return;
    if (Clock::now() >= nextRootLook) {
      nextRootLook = Clock::now() + m_setup.rootLookPause;
      if (watcher.Identity(m_root) != m_rootIdentity) relist = true;
    }
    if (relist || (m_watchRefused && Clock::now() >= nextRescan)) {
      const Clock::time_point start = Clock::now();
      Relist(changes, stop);
      nextRescan = Clock::now() + std::max(pause, (Clock::now() - start) * kRescanPauseShare);
    }
  }
}

void FolderSource::Interrupt() {
  if (m_setup.watcher) m_setup.watcher->Interrupt();
}

bool FolderSource::Apply(const FolderChange& change, PhotoChanges& changes, const std::atomic<bool>& stop) {
  using Kind = FolderChange::Kind;
  if (change.kind == Kind::Lost) return true;
  // The library folder itself gone: whatever is at its place now is looked over.
  if (change.kind == Kind::Gone && change.path == m_root) return true;
  const std::optional<std::string> key = KeyOf(change.path);
  const std::optional<std::string> newKey = change.kind == Kind::Renamed ? KeyOf(change.newPath) : std::nullopt;
  if (change.kind == Kind::Added || (change.kind == Kind::Renamed && !key)) {
    // Moved in from outside the library, or from a hidden name (a file
    // copied under a temporary name first): it is new.
    const std::filesystem::path& now = change.kind == Kind::Added ? change.path : change.newPath;
    const std::optional<std::string>& nowKey = change.kind == Kind::Added ? key : newKey;
    if (!nowKey) return false;
    if (change.folder) {
      AddedFolder(*nowKey, now, changes, stop);
    } else if (IsPicture(*nowKey)) {
      std::vector<std::string> found{*nowKey};
      changes.Found(found, true);
    }
    return false;
  }
  if (!key) return false;
  if (change.kind == Kind::Renamed && newKey) {
    if (change.folder || (IsPicture(*key) && IsPicture(*newKey))) {
      changes.Renamed(*key, *newKey, change.folder);
    } else if (IsPicture(*newKey)) {
      // Not a picture before (a name the scan passes over): it is one now.
      std::vector<std::string> found{*newKey};
      changes.Found(found, true);
    } else if (IsPicture(*key)) {
      changes.Removed(*key);
    }
    return false;
  }
  // Removed, moved out of the library (or to a hidden name), or a folder
  // whose disk went: it goes with everything under it.
  if (change.folder || change.kind == Kind::Gone) ForgetWalked(change.path);
  changes.Removed(*key);
  return false;
}

void FolderSource::AddedFolder(const std::string& key, const std::filesystem::path& path, PhotoChanges& changes,
                               const std::atomic<bool>& stop) {
  if (!m_setup.recursive) return;
  // Made anew, it may have had a folder of the same name before it.
  if (const std::optional<std::filesystem::path> real = m_setup.lister->RealPath(path)) ForgetWalked(*real);
  std::vector<std::string> found;
  Walk(path, key, [&](std::string foundKey) { found.push_back(std::move(foundKey)); }, [] {}, stop);
  changes.Found(found, true);
}

void FolderSource::Relist(PhotoChanges& changes, const std::atomic<bool>& stop) {
  std::vector<std::string> found;
  m_walked.clear();
  // Every folder is watched again: those made while changes were lost, and
  // a library folder made anew, had no watch.
  m_watchRefused = false;
  if (m_setup.watcher) m_rootIdentity = m_setup.watcher->Identity(m_root);
  Walk(m_root, "", [&](std::string key) { found.push_back(std::move(key)); }, [] {}, stop);
  if (stop) return;
  changes.Relisted(found);
}

void FolderSource::ForgetWalked(const std::filesystem::path& folder) {
  std::erase_if(m_walked, [&](const std::filesystem::path& walked) {
    const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), walked.begin(), walked.end());
    return end == folder.end();
  });
}

std::optional<std::string> FolderSource::KeyOf(const std::filesystem::path& path) const {
  const std::filesystem::path relative = path.lexically_relative(m_root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  const std::u8string text = relative.generic_u8string();
  std::string key(text.begin(), text.end());
  if (key.empty() || key == "." || Hidden(key)) return std::nullopt;
  if (!m_setup.recursive && key.find('/') != std::string::npos) return std::nullopt;
  return key;
}

bool FolderSource::IsPicture(std::string_view key) const { return HasPictureExtension(key, m_setup.extensions); }

std::filesystem::path FolderSource::PathOf(std::string_view key) const { return m_root / PathFromUtf8(key); }

PhotoBytes FolderSource::Read(std::string_view key) {
  PhotoBytes read;
  try {
    common::FileBytes file = common::ReadWholeFile(PathOf(key), {1, kMaxPhotoFileBytes});
    if (file.status == common::ReadStatus::Missing) read.status = PhotoBytes::Status::Missing;
    if (!file) return read;
    read.status = PhotoBytes::Status::Read;
    read.bytes = std::move(file.bytes);
  } catch (const std::bad_alloc&) {
    read = {};
  }
  return read;
}

std::optional<CivilTime> FolderSource::Modified(std::string_view key) {
  return m_setup.modified ? m_setup.modified(PathOf(key)) : std::nullopt;
}

}  // namespace dalvane::core
