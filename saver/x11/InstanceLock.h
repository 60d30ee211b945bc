// One running copy per user on Linux: an advisory lock on a file, which the
// kernel drops when the process ends however it ends.
#pragma once

#include <filesystem>

#include "saver/core/InstanceGuard.h"
#include "saver/x11/Environment.h"

namespace dalvane::x11 {

// $XDG_RUNTIME_DIR/dalvane.lock, or /tmp/dalvane-<uid>.lock when that is
// unset or not absolute.
std::filesystem::path LockFilePath(const EnvironmentLookup& environment, unsigned userId);

class InstanceLock final : public core::InstanceGuard {
 public:
  explicit InstanceLock(std::filesystem::path path) : m_path(std::move(path)) {}
  ~InstanceLock() override { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  core::GuardState Acquire() override;
  void Release() override;

 private:
  std::filesystem::path m_path;
  int m_fd = -1;
};

}  // namespace dalvane::x11
