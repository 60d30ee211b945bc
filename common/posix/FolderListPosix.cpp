// readdir with the entry type the file system gives: only links, and
// entries of a file system that gives no type, cost a look of their own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "common/FolderList.h"

namespace dalvane::common {
namespace {

ListedKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return ListedKind::File;
  if (S_ISDIR(info.st_mode)) return ListedKind::Folder;
  return ListedKind::Other;
}

}  // namespace

bool ListFolder(const std::filesystem::path& folder, const ListedEntry& entry) {
  const std::unique_ptr<DIR, decltype(&closedir)> listing(::opendir(folder.c_str()), &closedir);
  if (!listing) return false;
  const int descriptor = ::dirfd(listing.get());
  while (const dirent* found = ::readdir(listing.get())) {
    const char* name = found->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat info {};
    switch (found->d_type) {
      case DT_REG:
        entry(name, ListedKind::File, false);
        break;
      case DT_DIR:
        entry(name, ListedKind::Folder, false);
        break;
      case DT_LNK:
        entry(name, ::fstatat(descriptor, name, &info, 0) == 0 ? KindOf(info) : ListedKind::Other, true);
        break;
      case DT_UNKNOWN:
        if (::fstatat(descriptor, name, &info, AT_SYMLINK_NOFOLLOW) != 0) break;
        if (S_ISLNK(info.st_mode)) {
          entry(name, ::fstatat(descriptor, name, &info, 0) == 0 ? KindOf(info) : ListedKind::Other, true);
        } else {
          entry(name, KindOf(info), false);
        }
        break;
      default:
        entry(name, ListedKind::Other, false);
        break;
    }
  }
  return true;
}

}  // namespace dalvane::common
