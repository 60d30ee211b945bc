// Keeps a password provider's prompt on the primary monitor. The provider
// places its dialog by its owner, the show window, which spans every
// monitor: the system then picks the monitor holding most of it (a larger
// second monitor), and a dialog centred on the owner itself sits across a
// bezel. While an instance lives, a window owned by the show that is not
// wholly on the primary monitor when it is activated is centred there.
#pragma once

#include <windows.h>

namespace dalvane::win32 {

class PromptOnPrimary {
 public:
  explicit PromptOnPrimary(HWND owner);
  ~PromptOnPrimary();
  PromptOnPrimary(const PromptOnPrimary&) = delete;
  PromptOnPrimary& operator=(const PromptOnPrimary&) = delete;

 private:
  HWND m_owner;
  HHOOK m_hook;
};

}  // namespace dalvane::win32
