// Whether a folder can be the photo library: the file system as the library
// settings page asks it.
#pragma once

#include <string>

namespace dalvane::core {

// What the file system says of a folder the user named.
enum class FolderState {
  Listable,    // its entries can be listed now
  Missing,     // nothing of that name
  NotAFolder,  // a file, or anything else that is no folder
  Unreadable,  // a folder whose entries cannot be listed
};

class FolderCheck {
 public:
  virtual ~FolderCheck() = default;
  virtual FolderState Check(const std::string& folder) = 0;
};

}  // namespace dalvane::core
