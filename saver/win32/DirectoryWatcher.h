// The library's folders watched with ReadDirectoryChangesW: one watch over
// each folder tree given (the library's root covers every folder under it).
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "saver/core/library/FolderWatch.h"

namespace dalvane::win32 {

class DirectoryWatcher final : public core::FolderWatcher {
 public:
  DirectoryWatcher();
  ~DirectoryWatcher() override;
  DirectoryWatcher(const DirectoryWatcher&) = delete;
  DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

  // A folder under one already watched is covered by its watch. False when
  // the system refuses the watch, or when more trees than one wait can
  // hold would be watched.
  bool Watch(const std::filesystem::path& folder) override;
  std::vector<core::FolderChange> Wait(std::chrono::milliseconds limit) override;
  void Interrupt() override;
  // The folder's volume and file number.
  std::optional<std::string> Identity(const std::filesystem::path& folder) override;

 private:
  struct Tree;
  // The tree's changes since it was last read, and its watch set again;
  // false when the watch has ended (the folder deleted, moved away, or its
  // disk gone): the tree is then let go, to be watched anew when it is back.
  bool ReadChanges(Tree& tree, std::vector<core::FolderChange>& changes);

  HANDLE m_interrupt;  // manual reset: once set, every wait ends at once
  std::vector<std::unique_ptr<Tree>> m_trees;
};

}  // namespace dalvane::win32
