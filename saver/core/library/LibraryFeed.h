// The photo library behind the show: one worker thread walks the folder,
// another prepares the next picture for each consumer while the current one
// is on screen. Neither touches a window; the GUI thread only takes frames
// that are ready (TakeNext), under one lock held for a move.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/library/LibraryServices.h"

namespace dalvane::core {

class LibraryWork;

// How long the end of a show waits for the workers to stop: enough for a
// decode to see its cancel flag and for the walk to pass one entry, never
// the time a stalled network folder takes.
inline constexpr std::chrono::milliseconds kWorkerGrace{200};

class LibraryFeed final : public PictureFeed {
 public:
  LibraryFeed(LibrarySettings settings, LibraryServices services);
  // Stops both workers and keeps the round. A worker still held in the file
  // system after kWorkerGrace (a read of a stalled network folder) is let
  // go rather than waited for: it owns all it touches and ends on its own.
  ~LibraryFeed() override;
  LibraryFeed(const LibraryFeed&) = delete;
  LibraryFeed& operator=(const LibraryFeed&) = delete;

  void Prepare(fx::Size area) override;
  FeedFrame TakeNext(fx::Size area) override;
  void Release(fx::Size area) override;
  std::string Folder() const override { return m_folder; }

  // For tests and benchmarks: waits until a frame of this size is ready or
  // the library turns out empty (true), or the time is up (false).
  bool WaitUntilReady(fx::Size area, std::chrono::milliseconds limit);

 private:
  const std::string m_folder;
  // Shared with the workers, which keep it alive until they return.
  std::shared_ptr<LibraryWork> m_work;
  std::thread m_scanner;
  std::thread m_decoder;
};

}  // namespace dalvane::core
