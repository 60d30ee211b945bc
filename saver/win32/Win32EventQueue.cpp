/*
 * Peek copies a waiting message's number and wParam and leaves it queued; ProcessPendingMessages
 * removes and dispatches messages until none waits or WM_QUIT turns up.
 */
#include "saver/win32/Win32EventQueue.h"

#include <windows.h>

namespace dalvane::win32 {

std::optional<fx::Message> Win32EventQueue::Peek(std::uint32_t first, std::uint32_t last) {
  MSG message{};
  if (!PeekMessageA(&message, nullptr, first, last, PM_NOREMOVE)) return std::nullopt;
  return fx::Message{message.message, static_cast<std::uintptr_t>(message.wParam)};
}

void Win32EventQueue::ProcessMessages() { ProcessPendingMessages(); }

void ProcessPendingMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE has already taken WM_QUIT out, so it is posted again with the same exit code.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace dalvane::win32
