// Whether a folder can be the photo library: the file system as the library
// settings page asks it.
#pragma once

#include <string>

namespace dalvane::core {

class FolderCheck {
 public:
  virtual ~FolderCheck() = default;
  // Whether the folder's entries can be listed now.
  virtual bool CanList(const std::string& folder) = 0;
};

}  // namespace dalvane::core
