// flock-based single-instance guard.
#include "saver/x11/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dalvane::x11 {

std::filesystem::path LockFilePath(const EnvironmentLookup& environment, unsigned userId) {
  const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
  if (runtime && !runtime->empty() && (*runtime)[0] == '/') {
    return std::filesystem::path(*runtime) / "dalvane.lock";
  }
  return "/tmp/dalvane-" + std::to_string(userId) + ".lock";
}

core::GuardState InstanceLock::Acquire() {
  Release();
  // No links followed and only our own file accepted: in a shared folder
  // like /tmp another user could otherwise plant the file and hold it.
  const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return core::GuardState::Unavailable;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return core::GuardState::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? core::GuardState::HeldElsewhere : core::GuardState::Unavailable;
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

}  // namespace dalvane::x11
