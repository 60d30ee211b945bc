// What the photo library's workers share with its feed: the order, the
// frames being made, the round kept, and the one lock over them. The feed
// and each worker hold it, so a worker still held in the file system when
// the show ends (a stalled network folder) owns everything it touches and
// lets it go when it returns, however late.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "effects/Random.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/library/KeptRound.h"
#include "saver/core/library/LibraryServices.h"
#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {

class LibraryWork {
 public:
  LibraryWork(LibrarySettings settings, LibraryServices services);
  LibraryWork(const LibraryWork&) = delete;
  LibraryWork& operator=(const LibraryWork&) = delete;

  // The feed's side, on the GUI thread; each holds the lock for a move.
  void AddConsumer(fx::Size area);
  FeedFrame TakeNext(fx::Size area);
  void Release(fx::Size area);
  bool WaitUntilReady(fx::Size area, std::chrono::milliseconds limit);

  // Workers about to be started; each one's Run* says when it has ended.
  void WorkersStarting(int count);
  void RunScanner();
  void RunDecoder();
  // The end of the show: both workers told to stop and woken.
  void Stop();
  // Whether both workers ended within the limit.
  bool WaitForWorkers(std::chrono::milliseconds limit);
  // The last save of the round, unless a worker is saving it right now.
  void SaveAtEnd();

 private:
  struct Slot {
    fx::Size area;
    std::optional<FeedFrame> ready;
    std::string key;  // the picture in `ready`
  };

  void Scan();
  void Decode();
  // Walks `folder` (the root, or a folder in it whose key is `prefix`
  // without its '/'), watching each folder before it is listed when
  // `watch`; `beforeListing` runs before each listing. Scanner thread.
  void Walk(const std::filesystem::path& folder, const std::string& prefix, bool watch,
            const PictureFound& found, const std::function<void()>& beforeListing);
  // Adds found pictures to the order, as found at the start or as new. Takes the lock.
  void AddPictures(std::vector<std::string>& keys, bool asNew);

  // Following the folder while the show runs (LibraryWatch.cpp), on the
  // scanner thread once the first walk has ended.
  void FollowChanges();
  // True when the system lost changes and the tree must be looked over.
  bool Apply(const FolderChange& change);
  void Added(const std::string& key, const std::filesystem::path& path, bool folder);
  void Renamed(const std::string& from, const std::string& to, bool folder);
  // Walks the whole tree again and makes the order match it.
  void Rescan();
  // The key of a path in the library; nothing for a path outside it, a
  // hidden one, or one in a subfolder of a library that takes none.
  std::optional<std::string> KeyOf(const std::filesystem::path& path) const;
  // Frames made of pictures that have gone are let go. Under the lock.
  void ForgetGoneFrames();
  void WorkerEnded();
  // The slot of this size, made when missing. Under the lock.
  Slot& SlotFor(fx::Size area);
  // The slot of this size if there is one. Under the lock.
  Slot* FindSlot(fx::Size area);
  Slot* SlotToFill();
  // The decoder takes the next picture of the order. Under the lock.
  std::optional<std::string> NextPicture();
  PreparedPhoto PrepareOffTheLock(const std::filesystem::path& path, fx::Size area);
  void Deliver(fx::Size area, const std::string& key, PreparedPhoto photo, std::unique_lock<std::mutex>& lock);
  // A picture counts as shown in the round, and in the round kept. Under the lock.
  void MarkShown(const std::string& key);

  const LibrarySettings m_settings;
  const LibraryServices m_services;
  PhotoCaptions m_captions;  // the decoder thread's own
  const std::filesystem::path m_root;
  fx::SeededRandom m_random;

  std::mutex m_mutex;
  std::condition_variable m_wake;     // the decoder: room for a frame, or pictures found
  std::condition_variable m_readied;  // WaitUntilReady
  std::condition_variable m_ended;    // WaitForWorkers
  PictureOrder m_order;
  // Saved by the decoder after each picture shown (one line added), and
  // when the feed ends: a daemon ends its saver with a signal, which leaves
  // no chance to save at the end.
  KeptRound m_kept;
  std::vector<Slot> m_slots;
  bool m_empty = false;
  int m_workersRunning = 0;
  std::atomic<bool> m_decoderWantsPictures{false};  // set under the lock, read by the walk without it
  // The round the decoder is in, and whether anything of it was shown: a
  // library is empty only after a whole round without one picture.
  std::optional<std::uint64_t> m_decodingRound;
  bool m_roundWhole = false;
  bool m_roundHadPicture = false;
  // Failed in the decoder's round: one changed since (still being copied
  // when it was read, say) is tried again.
  std::unordered_set<std::uint64_t> m_failedThisRound;

  // The scanner thread's own.
  WalkedFolders m_walked;
  bool m_watchRefused = false;  // the system's limit of watches was reached

  std::atomic<bool> m_stop{false};
};

}  // namespace dalvane::core
