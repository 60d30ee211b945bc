#include "saver/x11/PamPassword.h"

#include <cstring>
#include <vector>

#include "saver/posix/PamAnswer.h"
#include "saver/posix/PamCheck.h"
#include "saver/x11/PasswordPrompt.h"

namespace dalvane::x11 {

core::PasswordAnswer PamPassword::Verify() {
  // No prompt when the answer could not be checked anyway.
  if (!posix::PamServiceConfigured()) return core::PasswordAnswer::Unavailable;
  const std::string user = posix::CurrentUserName();
  const std::function<void()> answered = [this] { m_showWindow.PromptAnswered(true); };
  std::vector<core::PasswordPrompt::KeptKey> kept;
  // The show window keeps the keyboard: its keys are the box's while one is
  // up; those that come while none is (it has gone, or is not up yet) come
  // after those the box kept.
  PromptKeys keys;
  m_showWindow.SetKeysWhileAsking([&keys](int key, std::string_view text) { keys.Key(key, text); });
  while (true) {
    const std::optional<posix::PamOutcome> outcome = RunPasswordPrompt(
        m_showWindow, m_showWindow.Screen().Scale(), m_showWindow.Screen().Text(), answered,
        [&user](const std::string& password) { return posix::CheckPassword(user, password); }, kept, keys);
    m_showWindow.PromptAnswered(false);
    for (core::PasswordPrompt::KeptKey& key : keys.strayed) kept.push_back(std::move(key));
    core::ForgetKeptKeys(keys.strayed);
    const core::PasswordAnswer answer = outcome ? posix::AnswerFor(*outcome) : core::PasswordAnswer::Rejected;
    // Keys pressed before the box went: after a cancel the first only asks
    // for the prompt again, as any key does; after a wrong password they are
    // the next try.
    if (!kept.empty() && answer == core::PasswordAnswer::Rejected) {
      if (!outcome) {
        explicit_bzero(kept.front().text.data(), kept.front().text.size());
        kept.erase(kept.begin());
      }
      continue;
    }
    core::ForgetKeptKeys(kept);
    m_showWindow.SetKeysWhileAsking(nullptr);
    return answer;
  }
}

}  // namespace dalvane::x11
