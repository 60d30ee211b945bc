// What a PAM check's outcome means to the show that asked for the password.
#pragma once

#include "saver/core/show/PasswordProvider.h"
#include "saver/posix/PamCheck.h"

namespace dalvane::posix {

constexpr core::PasswordAnswer AnswerFor(PamOutcome outcome) {
  switch (outcome) {
    case PamOutcome::Verified:
      return core::PasswordAnswer::Verified;
    case PamOutcome::Rejected:
      return core::PasswordAnswer::Rejected;
    case PamOutcome::AccountRefused:
      return core::PasswordAnswer::AccountRefused;
    case PamOutcome::Unavailable:
      break;
  }
  return core::PasswordAnswer::Unavailable;
}

}  // namespace dalvane::posix
