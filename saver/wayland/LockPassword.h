// The password check of the locked session: a prompt over the show on the
// primary output (a subsurface, so the transitions go on under it), typed
// into a PasswordEntry, checked by PAM on a worker thread while the show goes
// on. Once the prompt has its answer no transition starts, and one that
// runs finishes at once: the answer waits on no picture. Keys typed while a
// wrong password is checked are the next try's: the prompt comes back at
// once with them.
#pragma once

#include <vector>

#include "saver/core/show/SessionLockFlow.h"
#include "saver/core/show/PasswordPrompt.h"
#include "saver/core/show/PasswordProvider.h"
#include "saver/wayland/WaylandShowWindow.h"

namespace dalvane::wayland {

class PromptSurface;

class LockPassword final : public core::PasswordProvider {
 public:
  LockPassword(WaylandShowWindow& window, core::SessionLockFlow& flow) : m_window(window), m_flow(flow) {}

  // The show runs as the lock because the password is asked for: it is, to the end.
  core::UsePassword ReadUsePassword() override { return core::UsePassword::Yes; }
  core::PasswordAnswer Verify() override;

 private:
  core::PasswordAnswer Ask();
  // Shows the prompt and waits for its answer (or the show's end); the keys
  // that come after the answer are kept.
  void WaitForAnswer(core::PasswordPrompt& prompt, PromptSurface& surface);
  // PAM's answer for the password, which it wipes; the show goes on meanwhile.
  core::PasswordAnswer Check(std::string& password);
  void Keep(const InputEvent& event);
  void ForgetKept();

  WaylandShowWindow& m_window;
  core::SessionLockFlow& m_flow;
  std::vector<InputEvent> m_kept;  // typed during the last check, for the next try
};

// The modes whose input never asks for a password: what the settings said
// when the show started (a show that started without one ends without one).
class FixedPassword final : public core::PasswordProvider {
 public:
  explicit FixedPassword(core::UsePassword use) : m_use(use) {}
  core::UsePassword ReadUsePassword() override { return m_use; }
  // Never asked: a show that needs the password runs as the lock.
  core::PasswordAnswer Verify() override { return core::PasswordAnswer::Unavailable; }

 private:
  core::UsePassword m_use;
};

}  // namespace dalvane::wayland
