// The library's feed on fakes: a tree in memory, a decoder that the test
// holds and releases, and reads that the system holds for good.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CaptionFakes.h"
#include "FakeTree.h"
#include "saver/core/library/LibraryFeed.h"

namespace dalvane::core {

// Test code only: the waits below read best in literals.
using namespace std::chrono_literals;

// A read the system holds, as a stalled network folder does: it ignores
// every stop flag until the test lets it go.
struct Stall {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  void Hold() {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  }
  bool WaitUntilEntered() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return entered; });
  }
  void Release() {
    const std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

// A tree whose listing of one folder stalls.
struct StallingTree final : FakeTree {
  std::string stalledFolder;
  Stall stall;
  std::optional<std::vector<FolderEntry>> List(const std::filesystem::path& folder) override {
    if (folder.generic_string() == stalledFolder) stall.Hold();
    return FakeTree::List(folder);
  }
};

// Decodes nothing: makes a frame of the asked size, on whatever thread
// calls it, once the test opens the gate. Pictures in `damaged` fail.
struct FakeDecoder {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = true;
  bool runUntilCancelled = false;
  int started = 0;
  bool sawCancel = false;
  std::set<std::thread::id> threads;
  std::set<std::string> damaged;
  std::set<std::string> outOfMemory;  // their decode throws as an allocation would
  std::string stalledPicture;         // its read stalls (outside the lock)
  Stall* stall = nullptr;
  std::vector<fx::Size> sizes;  // of every decode started

  PreparedPhoto Prepare(const std::filesystem::path& path, fx::Size area, const std::atomic<bool>* cancel) {
    if (stall != nullptr && path.filename() == stalledPicture) stall->Hold();
    std::unique_lock lock(mutex);
    threads.insert(std::this_thread::get_id());
    ++started;
    sizes.push_back(area);
    changed.notify_all();
    // A long decode: it goes on until the feed asks it to stop.
    while (runUntilCancelled && !cancel->load()) changed.wait_for(lock, 1ms);
    changed.wait(lock, [&] { return open || cancel->load(); });
    if (cancel->load()) {
      sawCancel = true;
      return {PhotoStatus::Cancelled, {}, {}};
    }
    if (damaged.contains(path.filename().string())) return {PhotoStatus::Damaged, {}, {}};
    if (outOfMemory.contains(path.filename().string())) throw std::bad_alloc();
    return {PhotoStatus::Ready, Image(area.width, area.height, kBlack), {}};
  }
  void SetOpen(bool value) {
    const std::lock_guard lock(mutex);
    open = value;
    changed.notify_all();
  }
};

class LibraryFeedTest : public ::testing::Test {
 protected:
  LibraryFeedTest() {
    tree->folders["/photos"] = {File("a.jpg"), File("b.jpg"), File("c.jpg"), File("d.jpg"), File("e.jpg")};
  }
  std::unique_ptr<LibraryFeed> MakeFeed(std::optional<std::filesystem::path> stateFolder = std::nullopt,
                                        std::uint64_t seed = 42) {
    LibraryServices services;
    services.stateFolder = std::move(stateFolder);
    services.lister = tree;
    services.prepare = [this](const std::filesystem::path& path, fx::Size area, FitMode, const std::atomic<bool>* cancel) {
      return decoder.Prepare(path, area, cancel);
    };
    services.seed = seed;
    services.watcher = watcher;
    services.rescanPause = rescanPause;
    if (modified) services.captions.modified = modified;
    services.captions.words = MakeIsoCaptionWords;
    services.captions.places = [] { return std::optional<PlaceIndex>(); };
    return std::make_unique<LibraryFeed>(LibrarySettings{"/photos", true, FitMode::Fit, caption},
                                         std::move(services));
  }
  // The next frame's caption (its file name), once it is ready.
  static std::string Take(LibraryFeed& feed, fx::Size area) {
    if (!feed.WaitUntilReady(area, 5s)) return "(timed out)";
    FeedFrame frame = feed.TakeNext(area);
    if (frame.state != FeedState::Ready) return "(empty)";
    EXPECT_EQ(frame.frame.width, area.width);
    return frame.caption;
  }

  std::shared_ptr<FakeTree> tree = std::make_shared<FakeTree>();
  FakeDecoder decoder;
  std::shared_ptr<FolderWatcher> watcher;  // none: the folder is read once
  std::chrono::milliseconds rescanPause{30000};
  CaptionMode caption = CaptionMode::Name;
  ModifiedTime modified;  // none: the file system's own dates
};
}  // namespace dalvane::core
