// Keeps the saver and configure modes to one running copy per user.
#pragma once

namespace dalvane::core {

enum class GuardState {
  Acquired,      // this copy holds the guard
  HeldElsewhere, // another copy runs: this one must end at once
  Unavailable,   // the guard could not be made: run on without one
};

class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
  virtual GuardState Acquire() = 0;
  // Safe to call whether or not Acquire succeeded.
  virtual void Release() = 0;
};

}  // namespace dalvane::core
