// What the photo library asks of the system, injected so tests can give it
// a tree in memory, a decoder they hold, and no state folder.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "saver/core/library/FolderScan.h"
#include "saver/core/library/FolderWatch.h"
#include "saver/core/library/Photo.h"
#include "saver/core/library/PhotoCaption.h"

namespace dalvane::core {

using PreparePhotoFunction =
    std::function<PreparedPhoto(const std::filesystem::path&, fx::Size, FitMode, const std::atomic<bool>*)>;

struct LibraryServices {
  // Where the round is kept between runs; none: it is not kept.
  std::optional<std::filesystem::path> stateFolder;
  std::shared_ptr<FolderLister> lister = std::make_shared<FileSystemLister>();
  // Follows the folder while the show runs; none: it is read once.
  std::shared_ptr<FolderWatcher> watcher;
  // Where the system gives no more watches, the tree is looked over again
  // at most this often, and for at most a fifth of the time: each look is a
  // walk of its own, long for a large tree on a slow disk.
  std::chrono::milliseconds rescanPause = std::chrono::seconds(30);
  PreparePhotoFunction prepare = [](const std::filesystem::path& path, fx::Size area, FitMode fit,
                                    const std::atomic<bool>* cancel) { return PreparePhoto(path, area, fit, cancel); };
  // The file's date, the user's words and the places; the system's unless given.
  CaptionSources captions = {};
  std::uint64_t seed = 0;
};

}  // namespace dalvane::core
