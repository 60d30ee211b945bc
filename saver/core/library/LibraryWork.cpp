#include "saver/core/library/LibraryWork.h"

#include <algorithm>
#include <functional>
#include <new>

#include "saver/core/library/OrderFile.h"
#include "saver/core/library/OtherFormats.h"

namespace dalvane::core {

namespace {

constexpr std::size_t kScanBatch = 512;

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

LibraryWork::LibraryWork(LibrarySettings settings, LibraryServices services)
    : m_settings(std::move(settings)),
      m_services(std::move(services)),
      m_captions(m_settings.caption, m_services.captions),
      m_root(m_settings.folder),
      m_random(m_services.seed),
      m_order(m_random),
      m_kept(m_services.stateFolder ? std::optional(OrderFilePath(*m_services.stateFolder, m_settings.folder))
                                    : std::nullopt,
             m_settings.folder) {}

void LibraryWork::AddConsumer(fx::Size area) {
  {
    const std::lock_guard lock(m_mutex);
    SlotFor(area);
  }
  // A decoder with every other slot full sleeps until it is told of this one.
  m_wake.notify_all();
}

void LibraryWork::WorkersStarting(int count) {
  const std::lock_guard lock(m_mutex);
  m_workersRunning += count;
}

void LibraryWork::RunScanner() {
  Scan();
  WorkerEnded();
}

void LibraryWork::RunDecoder() {
  Decode();
  WorkerEnded();
}

void LibraryWork::WorkerEnded() {
  {
    const std::lock_guard lock(m_mutex);
    --m_workersRunning;
  }
  m_ended.notify_all();
}

void LibraryWork::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  // The decode under way sees m_stop between rows and returns at once; a
  // read or a folder listing held by the system does not, and is not waited for.
  m_wake.notify_all();
  if (m_services.watcher) m_services.watcher->Interrupt();
}

bool LibraryWork::WaitForWorkers(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  return m_ended.wait_for(lock, limit, [&] { return m_workersRunning == 0; });
}

void LibraryWork::SaveAtEnd() {
  std::unique_lock lock(m_mutex);
  m_kept.Save(m_order, lock);
}

FeedFrame LibraryWork::TakeNext(fx::Size area) {
  FeedFrame taken;
  {
    const std::lock_guard lock(m_mutex);
    Slot& slot = SlotFor(area);
    if (slot.ready) {
      taken = std::move(*slot.ready);
      slot.ready.reset();
      MarkShown(slot.key);
    } else {
      taken.state = m_empty ? FeedState::Empty : FeedState::Waiting;
    }
  }
  m_wake.notify_all();
  return taken;
}

void LibraryWork::Release(fx::Size area) {
  const std::lock_guard lock(m_mutex);
  std::erase_if(m_slots, [&](const Slot& slot) { return slot.area == area; });
}

bool LibraryWork::WaitUntilReady(fx::Size area, std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  return m_readied.wait_for(lock, limit, [&] { return m_empty || SlotFor(area).ready.has_value(); });
}

LibraryWork::Slot& LibraryWork::SlotFor(fx::Size area) {
  if (Slot* slot = FindSlot(area)) return *slot;
  m_slots.push_back(Slot{area, std::nullopt, {}});
  return m_slots.back();
}

LibraryWork::Slot* LibraryWork::FindSlot(fx::Size area) {
  const auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& slot) { return slot.area == area; });
  return it == m_slots.end() ? nullptr : &*it;
}

LibraryWork::Slot* LibraryWork::SlotToFill() {
  const auto it = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.ready; });
  return it == m_slots.end() ? nullptr : &*it;
}

void LibraryWork::Scan() {
  // Read and parsed before the lock is taken: a large saved round costs the
  // GUI thread's take nothing.
  const std::optional<SavedRound> saved = m_kept.Load();
  {
    const std::lock_guard lock(m_mutex);
    if (saved) m_order.Restore(*saved);
    m_kept.Restored(saved);
  }
  // Found pictures join the order in batches: the lock is then taken a few
  // hundred times for a large tree rather than once a file, and the GUI
  // thread's take never waits behind the walk. A decoder that has run out
  // of pictures gets each one at once.
  std::vector<std::string> batch;
  const auto handOver = [&] { AddPictures(batch, false); };
  Walk(m_root, "", true,
       [&](std::string key) {
         batch.push_back(std::move(key));
         if (batch.size() >= kScanBatch || m_decoderWantsPictures.load()) handOver();
       },
       handOver);
  {
    const std::lock_guard lock(m_mutex);
    for (std::string& key : batch) m_order.Add(std::move(key));
    m_order.ScanComplete();
    m_kept.ScanComplete();
    if (m_order.Exhausted()) m_empty = true;
  }
  m_wake.notify_all();
  m_readied.notify_all();
  if (m_services.watcher) FollowChanges();
}

void LibraryWork::Walk(const std::filesystem::path& folder, const std::string& prefix, bool watch,
                       const PictureFound& found, const std::function<void()>& beforeListing) {
  FolderWatcher* watcher = watch ? m_services.watcher.get() : nullptr;
  HandingOverLister lister(*m_services.lister, [&](const std::filesystem::path& listed) {
    beforeListing();
    if (watcher != nullptr && !m_watchRefused && !watcher->Watch(listed)) m_watchRefused = true;
  });
  const ScanOptions options{m_settings.recursive, LibraryExtensions()};
  ScanFolder(folder, options, lister,
             [&](std::string key) { found(prefix.empty() ? std::move(key) : prefix + '/' + key); }, m_stop,
             m_walked);
}

void LibraryWork::AddPictures(std::vector<std::string>& keys, bool asNew) {
  if (keys.empty()) return;
  {
    const std::lock_guard lock(m_mutex);
    for (std::string& key : keys) {
      if (asNew) {
        m_order.AddNew(std::move(key));
      } else {
        m_order.Add(std::move(key));
      }
    }
    // A folder that had nothing to show has something now.
    if (asNew && !m_order.Exhausted()) m_empty = false;
  }
  keys.clear();
  m_wake.notify_all();
}

void LibraryWork::Decode() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (m_kept.Due(m_order)) {
      m_kept.Save(m_order, lock);
      continue;
    }
    Slot* slot = m_empty ? nullptr : SlotToFill();
    std::optional<std::string> key = slot != nullptr ? NextPicture() : std::nullopt;
    m_decoderWantsPictures = slot != nullptr && !key;
    if (!key) {
      m_wake.wait(lock);
      continue;
    }
    const fx::Size area = slot->area;
    const std::filesystem::path path = m_root / PathFromUtf8(*key);
    lock.unlock();
    PreparedPhoto photo = PrepareOffTheLock(path, area);
    lock.lock();
    Deliver(area, *key, std::move(photo), lock);
  }
}

std::optional<std::string> LibraryWork::NextPicture() {
  std::optional<std::string> key = m_order.Next();
  if (key && m_decodingRound != m_order.Round()) {
    m_decodingRound = m_order.Round();
    m_roundWhole = m_order.RoundWhole();
    m_roundHadPicture = false;
    m_failedThisRound.clear();
  }
  return key;
}

PreparedPhoto LibraryWork::PrepareOffTheLock(const std::filesystem::path& path, fx::Size area) {
  // Memory refused is a picture too large, wherever the frame was made: an
  // exception leaving this thread would end the show, and with it a lock.
  try {
    return m_services.prepare(path, area, m_settings.fit, &m_stop);
  } catch (const std::bad_alloc&) {
    return PreparedPhoto{PhotoStatus::Damaged, Image(), {}};
  }
}

void LibraryWork::Deliver(fx::Size area, const std::string& key, PreparedPhoto photo,
                          std::unique_lock<std::mutex>& lock) {
  if (photo.status == PhotoStatus::Cancelled) return;
  // Gone or renamed while it was being made: a renamed one comes again
  // under its new name.
  if (!m_order.Contains(key)) return;
  if (photo.status != PhotoStatus::Ready) {
    MarkShown(key);
    m_failedThisRound.insert(TextHash(key));
    // A library always holds some junk: a file that fails is passed over
    // quietly, unless every picture of a whole round has failed. Failures
    // that merely run on from the end of one round into the next say
    // nothing: the good pictures of both may lie outside the run.
    if (m_roundWhole && !m_roundHadPicture && m_order.RoundDone()) {
      m_empty = true;
      m_readied.notify_all();
    }
    return;
  }
  m_roundHadPicture = true;
  lock.unlock();
  const std::filesystem::path path = m_root / PathFromUtf8(key);
  std::string caption = m_captions.For(path, photo.tags);
  lock.lock();
  // Gone while its caption was made: the removal has let go of the frames
  // made of it already, and this one must not come after.
  if (!m_order.Contains(key)) return;
  // Released while it was being made: nobody of this size is left to show it.
  Slot* slot = FindSlot(area);
  if (slot == nullptr) return;
  slot->ready = FeedFrame{FeedState::Ready, std::move(photo.frame), std::move(caption)};
  slot->key = key;
  m_readied.notify_all();
}

void LibraryWork::MarkShown(const std::string& key) {
  // One shown in the round before is no line of this round's.
  if (m_order.MarkShown(key)) m_kept.Shown(TextHash(key));
}

}  // namespace dalvane::core
