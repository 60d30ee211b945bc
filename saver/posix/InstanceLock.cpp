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

bool IsOwnFolder(const std::filesystem::path& folder, uid_t user) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user;
}

enum class FolderState { Private, Foreign, Failed };

// The lock's folder must be ours and writable by nobody else (made so when
// missing); one that someone else could plant a lock in is not.
FolderState LockFolder(const std::filesystem::path& folder, uid_t user) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return FolderState::Failed;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return FolderState::Failed;
  const bool privateToUser =
      S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  return privateToUser ? FolderState::Private : FolderState::Foreign;
}

}  // namespace

std::filesystem::path LockFilePath(unsigned userId, const LockPlaces& places) {
  const std::filesystem::path runtime = places.runtimeRoot / std::to_string(userId);
  if (IsOwnFolder(runtime, userId)) return runtime / kLockName;
  return places.sharedTemp / ("dalvane-" + std::to_string(userId)) / kLockName;
}

core::GuardState InstanceLock::Refuse(core::GuardState state, const char* why) const {
  if (state == core::GuardState::HeldElsewhere) {
    std::fprintf(stderr, "dalvane: %s is not this user's own; not starting\n", m_path.c_str());
  } else {
    std::fprintf(stderr, "dalvane: running without the single-instance lock %s: %s\n", m_path.c_str(), why);
  }
  return state;
}

core::GuardState InstanceLock::Acquire() {
  Release();
  const uid_t user = ::getuid();
  switch (LockFolder(m_path.parent_path(), user)) {
    case FolderState::Private:
      break;
    case FolderState::Foreign:
      return Refuse(core::GuardState::HeldElsewhere, "");
    case FolderState::Failed:
      return Refuse(core::GuardState::Unavailable, std::strerror(errno));
  }
  // No links followed: only a plain file of our own is a lock.
  const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Refuse(core::GuardState::Unavailable, std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user) {
    ::close(fd);
    return Refuse(core::GuardState::HeldElsewhere, "");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? core::GuardState::HeldElsewhere
                                : Refuse(core::GuardState::Unavailable, std::strerror(error));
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
