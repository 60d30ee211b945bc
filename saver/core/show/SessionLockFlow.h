// The show as the session's lock (ext_session_lock_v1): it draws only once
// the compositor has locked the session, and lets it go only after the
// password was verified. Whatever else closes the show leaves the session
// locked and the show on it.
#pragma once

#include <string_view>

#include "saver/core/show/PasswordProvider.h"

namespace dalvane::core {

class SessionLockFlow {
 public:
  enum class Step {
    Wait,         // nothing to do yet
    StartShow,    // the session is locked: the show starts on the lock surfaces
    KeepShowing,  // a close without a verified password: the show goes on
    Unlock,       // unlock the session, then end well
    EndRefused,   // the compositor did not lock (another locker holds it): end with failure
    EndUnlocked,  // the compositor ended the lock itself: end
  };

  // The compositor's two answers to the lock request.
  Step Locked();
  Step Finished();
  // What the password prompt answered, as the show's close comes after it.
  void Answered(PasswordAnswer answer) { m_verified = answer == PasswordAnswer::Verified; }
  // The show asks to close.
  Step Closing();

  bool ShowRuns() const { return m_state == State::Locked; }

 private:
  enum class State { Requested, Locked, Over };
  State m_state = State::Requested;
  bool m_verified = false;
};

inline constexpr std::string_view kLockRefusedMessage =
    "the compositor did not lock the session (is another locker running?), so the show does not start";

}  // namespace dalvane::core
