// The standard library's listing, which on Windows reads each entry's kind
// from the same FindNextFile answer that names it.
#include <system_error>

#include "common/FolderList.h"

namespace dalvane::common {

bool ListFolder(const std::filesystem::path& folder, const ListedEntry& entry) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::filesystem::directory_entry& found = *it;
    const std::u8string name = found.path().filename().u8string();
    const bool link = found.is_symlink(error);
    ListedKind kind = ListedKind::Other;
    if (found.is_regular_file(error)) {
      kind = ListedKind::File;
    } else if (found.is_directory(error)) {
      kind = ListedKind::Folder;
    }
    entry(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()), kind, link);
  }
  return true;
}

}  // namespace dalvane::common
