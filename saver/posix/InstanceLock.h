// One running copy per user on Linux: an advisory lock on a file, which the
// kernel drops when the process ends however it ends.
#pragma once

#include <filesystem>
#include <optional>

#include "saver/core/startup/InstanceGuard.h"

namespace dalvane::posix {

// Where the lock of a user lives, found the same way by every copy whatever
// its environment says (a copy started through su, sudo -u or ssh has no
// XDG_RUNTIME_DIR, or another one): the user's runtime folder when it exists
// and is theirs, else beside the settings in the home folder the password
// database names. Only the user (and root) can write in either, so nobody
// else can plant a lock that keeps the show, and a password lock with it,
// from starting.
struct LockPlaces {
  std::filesystem::path runtimeRoot = "/run/user";
  std::filesystem::path home;  // empty when the password database names none
};

struct LockFile {
  std::filesystem::path userFolder;  // the runtime or home folder: must be the user's alone, never made
  std::filesystem::path path;        // below it; the folders between are made when missing
  bool operator==(const LockFile&) const = default;
};
std::optional<LockFile> FindLockFile(unsigned userId, const LockPlaces& places);
// The places this program uses (defined with each program).
LockPlaces ProgramLockPlaces();

class InstanceLock final : public core::InstanceGuard {
 public:
  explicit InstanceLock(std::optional<LockFile> file) : m_file(std::move(file)) {}
  ~InstanceLock() override { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Held only when another copy holds the lock. Where there is no place
  // that is the user's alone (no home, or a folder others can write in, or
  // one that is not theirs) the copy runs without a lock and says so on
  // stderr: a second copy is a lesser harm than a show that never starts.
  core::GuardState Acquire() override;
  void Release() override;

 private:
  core::GuardState RunUnguarded(const std::string& why) const;

  std::optional<LockFile> m_file;
  int m_fd = -1;
};

}  // namespace dalvane::posix
