#include "saver/core/show/SessionLockFlow.h"

namespace dalvane::core {

SessionLockFlow::Step SessionLockFlow::Locked() {
  if (m_state != State::Requested) return Step::Wait;
  m_state = State::Locked;
  return Step::StartShow;
}

SessionLockFlow::Step SessionLockFlow::Finished() {
  const State was = m_state;
  m_state = State::Over;
  if (was == State::Requested) return Step::EndRefused;
  return was == State::Locked ? Step::EndUnlocked : Step::Wait;
}

SessionLockFlow::Step SessionLockFlow::Closing() {
  if (m_state != State::Locked) return Step::Wait;
  // Only the checked password is a key: a close asked for any other way
  // (a provider that is missing, a close request) keeps the screen locked.
  if (!m_verified) return Step::KeepShowing;
  m_state = State::Over;
  return Step::Unlock;
}

}  // namespace dalvane::core
