#include "saver/x11/PamPassword.h"

#include "saver/posix/PamAnswer.h"
#include "saver/posix/PamCheck.h"
#include "saver/x11/PasswordPrompt.h"

namespace dalvane::x11 {

core::PasswordAnswer PamPassword::Verify() {
  // No prompt when the answer could not be checked anyway.
  if (!posix::PamServiceConfigured()) return core::PasswordAnswer::Unavailable;
  const std::string user = posix::CurrentUserName();
  const std::function<void()> answered = [this] { m_showWindow.PromptAnswered(true); };
  const std::optional<posix::PamOutcome> outcome =
      RunPasswordPrompt(m_showWindow, m_showWindow.Screen().Scale(), m_showWindow.Screen().Text(), answered,
                        [&user](const std::string& password) { return posix::CheckPassword(user, password); });
  m_showWindow.PromptAnswered(false);
  if (!outcome) return core::PasswordAnswer::Rejected;
  return posix::AnswerFor(*outcome);
}

}  // namespace dalvane::x11
