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
#include <string_view>
#include <unordered_set>
#include <vector>

#include "effects/Random.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/library/KeptRound.h"
#include "saver/core/library/LibraryServices.h"
#include "saver/core/library/PhotoSource.h"
#include "saver/core/library/PictureOrder.h"

namespace dalvane::core {

// The longest the GUI thread's take waits for the lock.
inline constexpr std::chrono::milliseconds kLongestTakeWait{2};

class LibraryWork final : private PhotoChanges {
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
  // A prepared photo with its picture and caption, on its way into a frame.
  struct Made {
    std::string key;
    PreparedPhoto photo;
    std::string caption;
    std::string details;  // for the I key, when the show can be browsed
  };
  struct Slot {
    fx::Size area;
    std::optional<FeedFrame> ready;
    std::vector<std::string> keys;  // the pictures in `ready`: one, or a pair
    // A portrait prepared for half the area, waiting for another to stand beside.
    std::optional<Made> portrait;
  };

  void Scan();
  void Decode();
  // Adds pictures to the order, as found at the start or as new. Takes the lock.
  void AddPictures(std::vector<std::string>& keys, bool asNew);

  // What the source tells of its pictures (LibraryWatch.cpp), on the
  // scanner thread.
  void Found(std::vector<std::string>& keys, bool asNew) override;
  void Removed(std::string_view keyOrFolder) override;
  void Renamed(std::string_view from, std::string_view to, bool folder) override;
  void Relisted(std::vector<std::string>& keys) override;
  bool Waiting() const override { return m_decoderWantsPictures.load(); }
  // Runs `apply` a slice of the order's places at a time, each under the
  // lock, until it says it is done.
  void InSlices(const std::function<bool(PictureOrder::Slice)>& apply);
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
  // What a photo for a frame of this size is prepared for.
  PhotoRequest RequestFor(fx::Size area, bool pairPortraits) const;
  PreparedPhoto PrepareOffTheLock(const std::string& key, const PhotoRequest& request);
  void Deliver(fx::Size area, const std::string& key, PreparedPhoto photo, std::unique_lock<std::mutex>& lock);
  // The portrait waiting in the slot comes alone: no other comes to stand beside it now.
  void StandAlone(Slot& slot, std::unique_lock<std::mutex>& lock);
  // Makes the frame of these photos off the lock and puts it in the slot
  // of `area`, unless a picture of it or the slot has gone meanwhile.
  void Compose(fx::Size area, std::vector<Made> made, std::unique_lock<std::mutex>& lock);
  // A picture counts as shown in the round, and in the round kept. Under the lock.
  void MarkShown(const std::string& key);

  const LibrarySettings m_settings;
  const LibraryServices m_services;
  PhotoCaptions m_captions;  // the decoder thread's own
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

  std::atomic<bool> m_stop{false};
};

}  // namespace dalvane::core
