#include "saver/wayland/LockPassword.h"

#include <xkbcommon/xkbcommon.h>

#include <string.h>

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
  m_window.SetInputHandler(nullptr);
  m_window.PromptAnswered(false);
  m_flow.Answered(answer);
  // Keys typed while a wrong password was checked: the prompt comes back for
  // them at once (a key that types nothing brings it, as any key does).
  if (answer == core::PasswordAnswer::Rejected && !m_kept.empty()) m_window.Wake();
  if (answer != core::PasswordAnswer::Rejected) ForgetKept();
  return answer;
}

core::PasswordAnswer LockPassword::Ask() {
  // No prompt when the answer could not be checked anyway.
  if (!posix::PamServiceConfigured()) return core::PasswordAnswer::Unavailable;
  PromptSurface surface(m_window);
  core::PasswordPrompt prompt(surface.Scale());
  for (const InputEvent& event : m_kept) Edit(event, prompt);
  ForgetKept();
  WaitForAnswer(prompt, surface);
  if (prompt.Answer() != core::PasswordPrompt::State::Submitted) {
    prompt.Clear();
    return core::PasswordAnswer::Rejected;
  }
  std::string password = prompt.TakePassword();
  prompt.SetStatus(core::kPromptChecking);
  surface.Draw(prompt);
  return Check(password);
}

void LockPassword::WaitForAnswer(core::PasswordPrompt& prompt, PromptSurface& surface) {
  using State = core::PasswordPrompt::State;
  surface.Draw(prompt);
  if (prompt.Answer() != State::Waiting) {
    m_window.PromptAnswered(true);
    return;
  }
  // The keys may come between a transition's blocks: the answer ends the
  // transition at once, rather than waiting for its last block.
  m_window.SetInputHandler([&](const InputEvent& event) {
    if (prompt.Answer() != State::Waiting) return Keep(event);
    Edit(event, prompt);
    if (prompt.Answer() == State::Waiting) {
      surface.Draw(prompt);
    } else {
      m_window.PromptAnswered(true);
    }
  });
  while (prompt.Answer() == State::Waiting && !m_window.Closed()) {
    if (!m_window.Step()) break;
  }
  m_window.SetInputHandler([this](const InputEvent& event) { Keep(event); });
}

void LockPassword::Keep(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::KeyDown) m_kept.push_back(event);
}

core::PasswordAnswer LockPassword::Check(std::string& password) {
  // What is typed meanwhile is the next try's (the handler keeps it).
  const std::string user = posix::CurrentUserName();
  std::atomic<bool> done{false};
  posix::PamOutcome outcome = posix::PamOutcome::Unavailable;
  std::thread worker([&] {
    outcome = posix::CheckPassword(user, password);
    done = true;
  });
  // The show goes on while PAM takes its time (a wrong password costs its
  // delay), and starts no transition meanwhile.
  bool connected = true;
  while (!done && connected) connected = m_window.Step(kCheckPollMilliseconds);
  worker.join();
  explicit_bzero(password.data(), password.size());
  return posix::AnswerFor(outcome);
}

void LockPassword::ForgetKept() {
  for (InputEvent& event : m_kept) explicit_bzero(event.text.data(), event.text.size());
  m_kept.clear();
}

}  // namespace dalvane::wayland
