#include "saver/wayland/LockPassword.h"

#include <xkbcommon/xkbcommon.h>

#include <atomic>
#include <thread>

#include "saver/core/show/PasswordPrompt.h"
#include "saver/posix/PamAnswer.h"
#include "saver/posix/PamCheck.h"
#include "saver/wayland/PromptSurface.h"

namespace dalvane::wayland {
namespace {

// How often the loop looks at the worker while PAM checks.
constexpr int kCheckPollMilliseconds = 50;

// The prompt's keys: Enter and Escape end it, BackSpace takes back, the rest types.
void Edit(const InputEvent& event, core::PasswordPrompt& prompt) {
  if (event.kind != InputEvent::Kind::KeyDown) return;
  using Key = core::PasswordPrompt::Key;
  switch (event.keysym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return prompt.Press(Key::Enter, "");
    case XKB_KEY_Escape:
      return prompt.Press(Key::Escape, "");
    case XKB_KEY_BackSpace:
      return prompt.Press(Key::Erase, "");
    default:
      return prompt.Press(Key::Other, event.text);
  }
}

}  // namespace

core::PasswordAnswer LockPassword::Verify() {
  const core::PasswordAnswer answer = Ask();
  m_flow.Answered(answer);
  return answer;
}

core::PasswordAnswer LockPassword::Ask() {
  // No prompt when the answer could not be checked anyway.
  if (!posix::PamServiceConfigured()) return core::PasswordAnswer::Unavailable;
  PromptSurface surface(m_window);
  core::PasswordPrompt prompt(surface.Scale());
  surface.Draw(prompt);
  m_window.SetInputHandler([&](const InputEvent& event) {
    Edit(event, prompt);
    if (prompt.Answer() == core::PasswordPrompt::State::Waiting) surface.Draw(prompt);
  });
  while (prompt.Answer() == core::PasswordPrompt::State::Waiting && !m_window.Closed()) {
    if (!m_window.Step()) break;
  }
  m_window.SetInputHandler([](const InputEvent&) {});
  if (prompt.Answer() != core::PasswordPrompt::State::Submitted) {
    prompt.Clear();
    m_window.SetInputHandler(nullptr);
    return core::PasswordAnswer::Rejected;
  }
  std::string password = prompt.TakePassword();
  prompt.SetStatus(core::kPromptChecking);
  surface.Draw(prompt);
  const std::string user = posix::CurrentUserName();
  std::atomic<bool> done{false};
  posix::PamOutcome outcome = posix::PamOutcome::Unavailable;
  std::thread worker([&] {
    outcome = posix::CheckPassword(user, password);
    done = true;
  });
  // The show goes on while PAM takes its time (a wrong password costs its delay).
  while (!done) m_window.Step(kCheckPollMilliseconds);
  worker.join();
  volatile char* bytes = password.data();
  for (std::size_t i = 0; i < password.size(); ++i) bytes[i] = 0;
  m_window.SetInputHandler(nullptr);
  return posix::AnswerFor(outcome);
}

}  // namespace dalvane::wayland
