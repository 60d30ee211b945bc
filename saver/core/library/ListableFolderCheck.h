// The library page's folder check on the real file system: a folder is
// good when the show's walk could list it; otherwise it says why not.
#pragma once

#include <filesystem>
#include <string>

#include "saver/core/library/FolderCheck.h"
#include "saver/core/library/FolderScan.h"

namespace dalvane::core {

class ListableFolderCheck final : public FolderCheck {
 public:
  // The folder is named as the settings file holds it, as the show reads it.
  FolderState Check(const std::string& folder) override {
    const std::filesystem::path path(folder);
    if (FileSystemLister().List(path).has_value()) return FolderState::Listable;
    // Why it cannot be listed: the name's own status, links followed as the show follows them.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return FolderState::Missing;
    if (!error && !std::filesystem::is_directory(status)) return FolderState::NotAFolder;
    return FolderState::Unreadable;
  }
};

}  // namespace dalvane::core
