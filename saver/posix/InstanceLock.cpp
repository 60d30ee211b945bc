// flock-based single-instance guard.
#include "saver/posix/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace dalvane::posix {
namespace {

constexpr const char* kLockName = "dalvane.lock";

// A folder of the user's that nobody else can write in.
bool IsPrivateFolder(const struct stat& info, uid_t user) {
  return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsPrivateFolder(const std::filesystem::path& folder, uid_t user) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && IsPrivateFolder(info, user);
}

// Makes each missing folder from `userFolder` down to `folder` for the user
// alone, following no links; "" when every one is private, else why not.
std::string MakePrivateFolders(const std::filesystem::path& userFolder, const std::filesystem::path& folder,
                               uid_t user) {
  if (!IsPrivateFolder(userFolder, user)) return userFolder.string() + " is not this user's alone";
  std::filesystem::path at = userFolder;
  for (const std::filesystem::path& part : folder.lexically_relative(userFolder)) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return at.string() + ": " + std::strerror(errno);
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) return at.string() + ": " + std::strerror(errno);
    if (!IsPrivateFolder(info, user)) return at.string() + " is not this user's alone";
  }
  return "";
}

}  // namespace

std::optional<LockFile> FindLockFile(unsigned userId, const LockPlaces& places) {
  const std::filesystem::path runtime = places.runtimeRoot / std::to_string(userId);
  if (IsPrivateFolder(runtime, userId)) return LockFile{runtime, runtime / kLockName};
  // Beside the settings in the home's usual config folder: the environment
  // (XDG_CONFIG_HOME) may differ between copies.
  if (!places.home.is_absolute()) return std::nullopt;
  return LockFile{places.home, places.home / ".config" / "dalvane" / kLockName};
}

core::GuardState InstanceLock::RunUnguarded(const std::string& why) const {
  std::fprintf(stderr, "dalvane: running without the single-instance lock: %s\n", why.c_str());
  return core::GuardState::Unavailable;
}

core::GuardState InstanceLock::Acquire() {
  Release();
  if (!m_file) return RunUnguarded("no runtime or home folder of this user's");
  const uid_t user = ::getuid();
  const std::string refused = MakePrivateFolders(m_file->userFolder, m_file->path.parent_path(), user);
  if (!refused.empty()) return RunUnguarded(refused);
  // No links followed: only a plain file of our own is a lock.
  const int fd = ::open(m_file->path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return RunUnguarded(m_file->path.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user) {
    ::close(fd);
    return RunUnguarded(m_file->path.string() + " is not this user's own file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? core::GuardState::HeldElsewhere
                                : RunUnguarded(m_file->path.string() + ": " + std::strerror(error));
  }
  m_fd = fd;
  return core::GuardState::Acquired;
}

void InstanceLock::Release() {
  if (m_fd < 0) return;
  // Closing drops the lock; the file stays so no other copy races on it.
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace dalvane::posix
