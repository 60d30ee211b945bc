// A folder tree in memory for the scan and the library.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "saver/core/library/FolderScan.h"

namespace dalvane::core {

// A tree in memory: each folder's entries by its path; a folder missing from
// the map cannot be read. Links name their target in `links`.
struct FakeTree : FolderLister {
  std::map<std::string, std::vector<FolderEntry>> folders;
  std::map<std::string, std::string> links;  // link path -> the real folder it leads to
  std::mutex mutex;
  std::optional<std::vector<FolderEntry>> List(const std::filesystem::path& folder) override {
    const std::lock_guard lock(mutex);
    const auto it = folders.find(Resolve(folder.generic_string()));
    if (it == folders.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::filesystem::path> RealPath(const std::filesystem::path& folder) override {
    const std::lock_guard lock(mutex);
    return std::filesystem::path(Resolve(folder.generic_string()));
  }
  // Changes the tree while a walk may read it.
  void Edit(const std::function<void(std::map<std::string, std::vector<FolderEntry>>&)>& change) {
    const std::lock_guard lock(mutex);
    change(folders);
  }
  // Resolves the longest linked prefix, as the system would.
  std::string Resolve(std::string path) const {
    for (bool changed = true; changed;) {
      changed = false;
      for (const auto& [link, target] : links) {
        if (path == link || path.starts_with(link + "/")) {
          path = target + path.substr(link.size());
          changed = true;
        }
      }
    }
    return path;
  }
};

inline FolderEntry File(std::string name) { return {std::move(name), EntryKind::File, false}; }

}  // namespace dalvane::core
