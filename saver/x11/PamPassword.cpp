#include "saver/x11/PamPassword.h"

#include "saver/x11/PamCheck.h"
#include "saver/x11/PasswordPrompt.h"

namespace dalvane::x11 {

core::PasswordAnswer PamPassword::Verify() {
  // No prompt when the answer could not be checked anyway.
  if (!PamServiceConfigured()) return core::PasswordAnswer::Unavailable;
  const std::string user = CurrentUserName();
  const std::optional<PamOutcome> outcome =
      RunPasswordPrompt(m_showWindow, [&user](const std::string& password) { return CheckPassword(user, password); });
  if (!outcome) return core::PasswordAnswer::Rejected;
  switch (*outcome) {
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

}  // namespace dalvane::x11
