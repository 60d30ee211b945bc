// One running copy per user on Linux: an advisory lock on a file, which the
// kernel drops when the process ends however it ends.
#pragma once

#include <filesystem>

#include "saver/core/startup/InstanceGuard.h"

namespace dalvane::posix {

// Where the lock of a user lives, found the same way by every copy whatever
// its environment says (a copy started through su, sudo -u or ssh has no
// XDG_RUNTIME_DIR, or another one): the user's runtime folder when it exists
// and is theirs, else a private folder of theirs in the shared temp folder.
struct LockPlaces {
  std::filesystem::path runtimeRoot = "/run/user";
  std::filesystem::path sharedTemp = "/tmp";
};
std::filesystem::path LockFilePath(unsigned userId, const LockPlaces& places = {});
// The places this program uses (defined with each program).
LockPlaces ProgramLockPlaces();

class InstanceLock final : public core::InstanceGuard {
 public:
  explicit InstanceLock(std::filesystem::path path) : m_path(std::move(path)) {}
  ~InstanceLock() override { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // A lock folder or file that belongs to another user counts as held: it
  // must not let a second copy run. Running without a lock is said on stderr.
  core::GuardState Acquire() override;
  void Release() override;

 private:
  core::GuardState Refuse(core::GuardState state, const char* why) const;

  std::filesystem::path m_path;
  int m_fd = -1;
};

}  // namespace dalvane::posix
