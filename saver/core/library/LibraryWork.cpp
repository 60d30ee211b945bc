#include "saver/core/library/LibraryWork.h"

#include <algorithm>
#include <functional>
#include <new>
#include <thread>

#include "saver/core/library/FolderScan.h"
#include "saver/core/library/OrderFile.h"
#include "saver/core/library/FrameComposition.h"
#include "saver/core/library/PhotoCaption.h"

namespace dalvane::core {
namespace {

// The captions' sources with the file's date from the picture source: a
// caption is asked for with the key as its path, and the key is what the
// source knows the picture by.
CaptionSources CaptionsFrom(const LibraryServices& services) {
  CaptionSources sources = services.captions;
  sources.modified = [source = services.source](const std::filesystem::path& key) {
    const std::u8string text = key.generic_u8string();
    return source->Modified(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  };
  return sources;
}

}  // namespace

LibraryWork::LibraryWork(LibrarySettings settings, LibraryServices services)
    : m_settings(std::move(settings)),
      m_services(std::move(services)),
      m_captions(m_settings.caption, CaptionsFrom(m_services)),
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
  m_services.source->Interrupt();
}

bool LibraryWork::WaitForWorkers(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  return m_ended.wait_for(lock, limit, [&] { return m_workersRunning == 0; });
}

void LibraryWork::SaveAtEnd() {
  std::unique_lock lock(m_mutex);
  m_kept.SaveAtEnd(m_order, lock);
}

FeedFrame LibraryWork::TakeNext(fx::Size area) {
  FeedFrame taken;
  {
    // The GUI thread waits for the lock only briefly: held longer (a table
    // of a few hundred thousand pictures growing), the frame is taken at
    // the show's next look, as one still being made.
    std::unique_lock lock(m_mutex, std::defer_lock);
    const auto until = std::chrono::steady_clock::now() + kLongestTakeWait;
    while (!lock.try_lock()) {
      if (std::chrono::steady_clock::now() >= until) return taken;
      std::this_thread::yield();
    }
    Slot& slot = SlotFor(area);
    if (slot.ready) {
      taken = std::move(*slot.ready);
      slot.ready.reset();
      // Both photos of a pair count as shown.
      for (const std::string& key : slot.keys) MarkShown(key);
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
  Slot slot;
  slot.area = area;
  m_slots.push_back(std::move(slot));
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
  // Found pictures join the order in batches the source hands over as it
  // walks, so the GUI thread's take never waits behind the walk.
  m_services.source->List(*this, m_stop);
  {
    const std::lock_guard lock(m_mutex);
    m_order.ScanComplete();
    m_kept.ScanComplete();
    if (m_order.Exhausted()) m_empty = true;
  }
  m_wake.notify_all();
  m_readied.notify_all();
  m_services.source->Follow(*this, m_stop);
}

void LibraryWork::Decode() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (m_kept.Due(m_order)) {
      m_kept.Save(m_order, lock);
      continue;
    }
    Slot* slot = m_empty ? nullptr : SlotToFill();
    // A portrait waiting for another stands alone once the round has none
    // left to give: a new round's photos never pair with the old one's.
    if (slot != nullptr && slot->portrait && m_order.RoundDone()) {
      StandAlone(*slot, lock);
      continue;
    }
    std::optional<std::string> key = slot != nullptr ? NextPicture() : std::nullopt;
    m_decoderWantsPictures = slot != nullptr && !key;
    if (!key) {
      // Nor does the show wait for one the scan has not found yet.
      if (slot != nullptr && slot->portrait) {
        StandAlone(*slot, lock);
        continue;
      }
      m_wake.wait(lock);
      continue;
    }
    const fx::Size area = slot->area;
    const PhotoRequest request = RequestFor(area, true);
    lock.unlock();
    PreparedPhoto photo = PrepareOffTheLock(*key, request);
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

PhotoRequest LibraryWork::RequestFor(fx::Size area, bool pairPortraits) const {
  return {area, m_settings.fit, m_settings.motion, pairPortraits && m_settings.pairs && TakesPairs(area)};
}

PreparedPhoto LibraryWork::PrepareOffTheLock(const std::string& key, const PhotoRequest& request) {
  // Memory refused is a picture too large, wherever the photo was made: an
  // exception leaving this thread would end the show, and with it a lock.
  try {
    if (m_services.prepare) return m_services.prepare(key, request, &m_stop);
    PhotoBytes file = m_services.source->Read(key);
    if (file.status == PhotoBytes::Status::Missing) return PreparedPhoto{PhotoStatus::Missing, Image(), {}, {}};
    if (file.status != PhotoBytes::Status::Read) return PreparedPhoto{};
    return m_services.decoder->Prepare(file.bytes, request, &m_stop);
  } catch (const std::bad_alloc&) {
    return PreparedPhoto{PhotoStatus::Damaged, Image(), {}, {}};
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
  // The caption's name is the key's last part; its date, when the picture
  // has none of its own, the source's.
  std::string caption = m_captions.For(PathFromUtf8(key), photo.tags);
  // Only a show that can be browsed is ever asked for them.
  std::string details = m_settings.browse ? m_captions.Details(PathFromUtf8(key), photo.tags) : std::string();
  lock.lock();
  // Gone while its caption was made: the removal has let go of the frames
  // made of it already, and this one must not come after.
  if (!m_order.Contains(key)) return;
  // Released while it was being made: nobody of this size is left to show it.
  Slot* slot = FindSlot(area);
  if (slot == nullptr) return;
  Made made{key, std::move(photo), std::move(caption), std::move(details)};
  if (!RequestFor(area, true).pairPortraits || !IsPortrait(made.photo.upright)) {
    Compose(area, {std::move(made)}, lock);
    return;
  }
  if (!slot->portrait) {
    // The first of a pair waits for the second; what comes meanwhile comes alone.
    slot->portrait = std::move(made);
    return;
  }
  std::vector<Made> pair;
  pair.push_back(std::move(*slot->portrait));
  slot->portrait.reset();
  m_order.ComesLate(pair.front().key);
  pair.push_back(std::move(made));
  Compose(area, std::move(pair), lock);
}

void LibraryWork::StandAlone(Slot& slot, std::unique_lock<std::mutex>& lock) {
  const fx::Size area = slot.area;
  Made made = std::move(*slot.portrait);
  slot.portrait.reset();
  m_order.ComesLate(made.key);
  // Prepared for half the area; alone it has the whole. Fitted to a wide
  // monitor's height a portrait is the same size in both, else it is made again.
  const PhotoRequest whole = RequestFor(area, false);
  const fx::Size alone = PlacingFor(whole, made.photo.upright).placing.prepared;
  if (alone.width != made.photo.photo.width || alone.height != made.photo.photo.height) {
    lock.unlock();
    made.photo = PrepareOffTheLock(made.key, whole);
    lock.lock();
    if (made.photo.status == PhotoStatus::Cancelled || !m_order.Contains(made.key)) return;
    if (made.photo.status != PhotoStatus::Ready) {
      // Changed or gone since it was first read: passed over like any that fails.
      MarkShown(made.key);
      m_failedThisRound.insert(TextHash(made.key));
      return;
    }
  }
  Compose(area, {std::move(made)}, lock);
}

namespace {

// A pair's captions (or details) on one line, each photo's in its place;
// the same one once.
std::string PairCaption(const std::vector<std::string>& captions) {
  std::string joined;
  for (const std::string& caption : captions) {
    if (caption.empty() || caption == joined) continue;
    joined += (joined.empty() ? "" : "    |    ") + caption;
  }
  return joined;
}

}  // namespace

void LibraryWork::Compose(fx::Size area, std::vector<Made> made, std::unique_lock<std::mutex>& lock) {
  std::vector<std::string> keys, captions, details;
  std::vector<PreparedPhoto> photos;
  for (Made& one : made) {
    keys.push_back(std::move(one.key));
    captions.push_back(std::move(one.caption));
    details.push_back(std::move(one.details));
    photos.push_back(std::move(one.photo));
  }
  lock.unlock();
  // The bars, the blur and the moving photos' first views are made here,
  // on the worker, off the lock; memory refused costs this frame only.
  ComposedFrame composed;
  try {
    composed = ComposePrepared(area, m_settings.fit, {m_settings.background, m_settings.motion}, std::move(photos),
                               &m_stop);
  } catch (const std::bad_alloc&) {
    composed = {};
  }
  std::string caption = PairCaption(captions);
  lock.lock();
  if (composed.frame.Empty()) return;
  for (const std::string& key : keys) {
    if (!m_order.Contains(key)) return;
  }
  Slot* slot = FindSlot(area);
  if (slot == nullptr) return;
  slot->ready = FeedFrame{FeedState::Ready, std::move(composed.frame), std::move(caption), std::move(composed.moving),
                          PairCaption(details)};
  slot->keys = std::move(keys);
  m_readied.notify_all();
}

void LibraryWork::MarkShown(const std::string& key) {
  // One shown in the round before is no line of this round's.
  if (m_order.MarkShown(key)) m_kept.Shown(TextHash(key));
}

}  // namespace dalvane::core
