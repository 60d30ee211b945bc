// The library page's folder check on the real file system: a folder is
// good when the show's walk could list it.
#pragma once

#include <filesystem>
#include <string>

#include "saver/core/library/FolderCheck.h"
#include "saver/core/library/FolderScan.h"

namespace dalvane::core {

class ListableFolderCheck final : public FolderCheck {
 public:
  // The folder is named as the settings file holds it, as the show reads it.
  bool CanList(const std::string& folder) override {
    return FileSystemLister().List(std::filesystem::path(folder)).has_value();
  }
};

}  // namespace dalvane::core
