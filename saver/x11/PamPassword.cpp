#include "saver/x11/PamPassword.h"

#include "saver/posix/PamAnswer.h"
#include "saver/posix/PamCheck.h"
#include "saver/x11/PasswordPrompt.h"

namespace dalvane::x11 {

core::PasswordAnswer PamPassword::Verify() {
  // No prompt when the answer could not be checked anyway.
  if (!posix::PamServiceConfigured()) return core::PasswordAnswer::Unavailable;
  const std::string user = posix::CurrentUserName();
  const std::optional<posix::PamOutcome> outcome =
      RunPasswordPrompt(m_showWindow, m_screen.Scale(), [&user](const std::string& password) { return posix::CheckPassword(user, password); });
  if (!outcome) return core::PasswordAnswer::Rejected;
  return posix::AnswerFor(*outcome);
}

}  // namespace dalvane::x11
