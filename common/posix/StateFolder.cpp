// Opening and checking a program state folder on POSIX.
#include "common/posix/StateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace dalvane::common {
namespace fs = std::filesystem;

FileDescriptor OpenStateFolder(const fs::path& folder, StateAccess access) {
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  if (access == StateAccess::Write) {
    std::error_code ignored;
    if (where.has_parent_path()) fs::create_directories(where.parent_path(), ignored);
    if (::mkdir(where.c_str(), 0700) != 0 && errno != EEXIST) return FileDescriptor();
  }
  // O_NOFOLLOW: a link in the folder's place fails here (ELOOP or ENOTDIR).
  FileDescriptor descriptor(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!descriptor.Valid()) return descriptor;
  struct stat info {};
  if (::fstat(descriptor.Get(), &info) != 0) return FileDescriptor();
  if (info.st_uid != ::geteuid()) {
    errno = EACCES;
    return FileDescriptor();
  }
  constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
  if ((info.st_mode & kOthersWrite) != 0 && access == StateAccess::Write) {
    // Ours, but made open to others (an older program's folder under a
    // permissive umask): closed before anything is written in it.
    if (::fchmod(descriptor.Get(), (info.st_mode & 07777) & ~kOthersWrite) != 0) return FileDescriptor();
  }
  return descriptor;
}

}  // namespace dalvane::common
