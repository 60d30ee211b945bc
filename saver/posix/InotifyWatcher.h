// The library's folders watched with inotify: one watch per folder, the
// changes read from the kernel's queue as they come.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "saver/core/library/FolderWatch.h"

namespace dalvane::posix {

class InotifyWatcher final : public core::FolderWatcher {
 public:
  InotifyWatcher();
  ~InotifyWatcher() override;
  InotifyWatcher(const InotifyWatcher&) = delete;
  InotifyWatcher& operator=(const InotifyWatcher&) = delete;

  // False when inotify is not to be had, or the user's limit of watches
  // (fs.inotify.max_user_watches) is reached.
  bool Watch(const std::filesystem::path& folder) override;
  std::vector<core::FolderChange> Wait(std::chrono::milliseconds limit) override;
  void Interrupt() override;

 private:
  // One read of the queue, as changes. Moves out and in are paired by their
  // cookie into renames when both come in the same read.
  std::vector<core::FolderChange> ReadChanges();
  void FolderRenamed(const std::filesystem::path& from, const std::filesystem::path& to);

  int m_queue = -1;
  int m_wake = -1;  // an eventfd that Interrupt writes
  std::mutex m_mutex;
  std::map<int, std::filesystem::path> m_folders;  // watch descriptor -> folder as given
};

}  // namespace dalvane::posix
