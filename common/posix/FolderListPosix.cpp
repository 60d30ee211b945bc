// readdir with the entry type the file system gives: only links, and
// entries of a file system that gives no type, cost a look of their own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "common/FolderList.h"

namespace dalvane::common {
namespace {

struct Closer {
  void operator()(DIR* listing) const { ::closedir(listing); }
};

ListedKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return ListedKind::File;
  if (S_ISDIR(info.st_mode)) return ListedKind::Folder;
  return ListedKind::Other;
}

}  // namespace

bool ListFolder(const std::filesystem::path& folder, const ListedEntry& entry) {
  // Opened by open itself, so the descriptor is never handed to a program
  // this one starts.
  const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return false;
  const std::unique_ptr<DIR, Closer> listing(::fdopendir(opened));
  if (!listing) {
    ::close(opened);
    return false;
  }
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
