/*
 * Registers window classes and runs modal windows for the rest of the program. The modal loop
 * takes over the thread's messages until the caller's flag is set or a quit arrives.
 */
#include "saver/win32/WindowClass.h"

namespace dalvane::win32 {

void RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, const WindowClassLook& look) {
  WNDCLASSA windowClass{};
  // A class already registered keeps its first procedure and look; the new arguments are ignored.
  if (GetClassInfoA(instance, name, &windowClass)) return;
  windowClass.style = look.style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  if (look.programIcon) windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(1));
  windowClass.hbrBackground = look.background;
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

void RunModalLoop(HWND window, HWND owner, const bool& closed) {
  if (owner != nullptr) EnableWindow(owner, FALSE);
  MSG message{};
  // The flag is tested before each wait, so the handler that sets it must run within this loop.
  while (!closed && GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  if (owner != nullptr) {
    // Enabled first, since a disabled window cannot take the input.
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
  }
}

}  // namespace dalvane::win32
