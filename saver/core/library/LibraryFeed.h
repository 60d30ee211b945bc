// The photo library behind the show: one worker thread walks the folder,
// another prepares the next picture for each consumer while the current one
// is on screen. Neither touches a window; the GUI thread only takes frames
// that are ready (TakeNext), under one lock held for a move.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "effects/Random.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/library/FolderScan.h"
#include "saver/core/library/KeptRound.h"
#include "saver/core/library/Photo.h"
#include "saver/core/library/PhotoCaption.h"
#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {

using PreparePhotoFunction =
    std::function<PreparedPhoto(const std::filesystem::path&, Size, FitMode, const std::atomic<bool>*)>;

struct LibraryServices {
  // Where the round is kept between runs; none: it is not kept.
  std::optional<std::filesystem::path> stateFolder;
  std::shared_ptr<FolderLister> lister = std::make_shared<FileSystemLister>();
  PreparePhotoFunction prepare = [](const std::filesystem::path& path, Size area, FitMode fit,
                                    const std::atomic<bool>* cancel) { return PreparePhoto(path, area, fit, cancel); };
  ModifiedDate modified = FileModifiedDate;
  std::uint64_t seed = 0;
};

class LibraryFeed final : public PictureFeed {
 public:
  LibraryFeed(LibrarySettings settings, LibraryServices services);
  // Stops both workers, a decode under way included, and keeps the round.
  ~LibraryFeed() override;
  LibraryFeed(const LibraryFeed&) = delete;
  LibraryFeed& operator=(const LibraryFeed&) = delete;

  void Prepare(Size area) override;
  FeedFrame TakeNext(Size area) override;
  void Release(Size area) override;
  std::string Folder() const override { return m_settings.folder; }

  // For tests and benchmarks: waits until a frame of this size is ready or
  // the library turns out empty (true), or the time is up (false).
  bool WaitUntilReady(Size area, std::chrono::milliseconds limit);

 private:
  struct Slot {
    Size area;
    std::optional<FeedFrame> ready;
    std::string key;  // the picture in `ready`
  };

  void Scan();
  void Decode();
  // The slot of this size, made when missing. Under the lock.
  Slot& SlotFor(Size area);
  // The slot of this size if there is one. Under the lock.
  Slot* FindSlot(Size area);
  Slot* SlotToFill();
  // The decoder takes the next picture of the order. Under the lock.
  std::optional<std::string> NextPicture();
  PreparedPhoto PrepareOffTheLock(const std::filesystem::path& path, Size area);
  void Deliver(Size area, const std::string& key, PreparedPhoto photo, std::unique_lock<std::mutex>& lock);
  // A picture counts as shown in the round, and in the round kept. Under the lock.
  void MarkShown(const std::string& key);

  const LibrarySettings m_settings;
  LibraryServices m_services;
  fx::SeededRandom m_random;

  std::mutex m_mutex;
  std::condition_variable m_wake;     // the decoder: room for a frame, or pictures found
  std::condition_variable m_readied;  // WaitUntilReady
  PictureOrder m_order;
  // Saved by the decoder after each picture shown (one line added), and
  // when the feed ends: a daemon ends its saver with a signal, which leaves
  // no chance to save at the end.
  KeptRound m_kept;
  std::vector<Slot> m_slots;
  bool m_empty = false;
  std::atomic<bool> m_decoderWantsPictures{false};  // set under the lock, read by the walk without it
  // The round the decoder is in, and whether anything of it was shown: a
  // library is empty only after a whole round without one picture.
  std::optional<std::uint64_t> m_decodingRound;
  bool m_roundWhole = false;
  bool m_roundHadPicture = false;

  std::atomic<bool> m_stop{false};
  std::thread m_scanner;
  std::thread m_decoder;
};

}  // namespace dalvane::core
