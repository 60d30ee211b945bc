// The single-instance guard: a named semaphore whose existence is the signal.
// It is never waited on; the handle is held until the program ends.
#pragma once

#include <windows.h>

#include "saver/core/startup/InstanceGuard.h"

namespace dalvane::win32 {

inline constexpr const char* kGuardName = "txDalvanes";

class SemaphoreGuard final : public core::InstanceGuard {
 public:
  ~SemaphoreGuard() override { Release(); }
  core::GuardState Acquire() override {
    m_handle = CreateSemaphoreA(nullptr, 0, 1, kGuardName);
    if (m_handle == nullptr) return core::GuardState::Unavailable;
    return GetLastError() == ERROR_ALREADY_EXISTS ? core::GuardState::HeldElsewhere : core::GuardState::Acquired;
  }
  void Release() override {
    if (m_handle != nullptr) CloseHandle(m_handle);
    m_handle = nullptr;
  }

 private:
  HANDLE m_handle = nullptr;
};

}  // namespace dalvane::win32
