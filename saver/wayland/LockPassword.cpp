#include "saver/wayland/LockPassword.h"

#include <xkbcommon/xkbcommon.h>

#include <atomic>
#include <thread>

#include "saver/core/show/PasswordEntry.h"
#include "saver/posix/PamAnswer.h"
#include "saver/posix/PamCheck.h"
#include "saver/wayland/PromptSurface.h"

namespace dalvane::wayland {
namespace {

enum class PromptState { Waiting, Submitted, Cancelled };

// How often the loop looks at the worker while PAM checks.
constexpr int kCheckPollMilliseconds = 50;

// The prompt's keys: Enter and Escape end it, BackSpace takes back, the rest types.
void Edit(const InputEvent& event, core::PasswordEntry& entry, PromptState& state) {
  if (event.kind != InputEvent::Kind::KeyDown) return;
  switch (event.keysym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      state = PromptState::Submitted;
      break;
    case XKB_KEY_Escape:
      state = PromptState::Cancelled;
      break;
    case XKB_KEY_BackSpace:
      entry.Erase();
      break;
    default:
      entry.Type(event.text);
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
  PromptSurface prompt(m_window);
  core::PasswordEntry entry;
  PromptState state = PromptState::Waiting;
  prompt.Draw(0, "");
  m_window.SetInputHandler([&](const InputEvent& event) {
    Edit(event, entry, state);
    if (state == PromptState::Waiting) prompt.Draw(entry.Characters(), "");
  });
  while (state == PromptState::Waiting && !m_window.Closed()) {
    if (!m_window.Step()) break;
  }
  m_window.SetInputHandler([](const InputEvent&) {});
  if (state != PromptState::Submitted) {
    m_window.SetInputHandler(nullptr);
    return core::PasswordAnswer::Rejected;
  }
  prompt.Draw(entry.Characters(), "Checking...");
  std::string password = entry.Take();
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
