// The library's folders watched with inotify: one watch per folder, the
// changes read from the kernel's queue as they come.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "saver/core/library/FolderWatch.h"

namespace dalvane::posix {

// One event as the kernel reports it.
struct InotifyEvent {
  int watch = -1;
  std::uint32_t mask = 0;
  std::uint32_t cookie = 0;
  std::string name;
};

// The events with each move out paired to the move in of the same cookie,
// wherever it comes: programs that rename at once interleave their pairs.
// A paired move is the move out with `movedTo` set.
struct PairedEvent {
  InotifyEvent event;
  std::optional<InotifyEvent> movedTo;
};
std::vector<PairedEvent> PairMoves(std::span<const InotifyEvent> events);

// The share of the user's inotify watches one library may take: half of
// what is free when it starts, so other programs of the user still get theirs.
std::size_t WatchShare(std::size_t userLimit, std::size_t inUse);

class InotifyWatcher final : public core::FolderWatcher {
 public:
  // `share`: at most this many watches; none: WatchShare of the user's
  // limit and the watches the user's programs hold, counted at the first watch.
  explicit InotifyWatcher(std::optional<std::size_t> share = std::nullopt);
  ~InotifyWatcher() override;
  InotifyWatcher(const InotifyWatcher&) = delete;
  InotifyWatcher& operator=(const InotifyWatcher&) = delete;

  // False when inotify is not to be had, or the library's share of watches
  // or the user's limit (fs.inotify.max_user_watches) is reached; the first
  // time, it says so on stderr.
  bool Watch(const std::filesystem::path& folder) override;
  std::vector<core::FolderChange> Wait(std::chrono::milliseconds limit) override;
  void Interrupt() override;
  std::optional<std::string> Identity(const std::filesystem::path& folder) override;

 private:
  std::vector<InotifyEvent> ReadEvents();
  std::vector<core::FolderChange> Translate(std::span<const PairedEvent> events);
  void FolderRenamed(const std::filesystem::path& from, const std::filesystem::path& to);
  // Ends the watches of `folder` and everything under it.
  void Forget(const std::filesystem::path& folder);
  void Refused(const char* why);

  int m_queue = -1;
  int m_wake = -1;  // an eventfd that Interrupt writes
  std::mutex m_mutex;
  std::map<int, std::filesystem::path> m_folders;  // watch descriptor -> folder as given
  std::optional<std::filesystem::path> m_root;     // the first folder watched
  std::optional<std::size_t> m_share;
  bool m_refusalSaid = false;
};

}  // namespace dalvane::posix
