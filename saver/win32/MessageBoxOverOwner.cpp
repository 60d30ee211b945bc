#include "saver/win32/MessageBoxOverOwner.h"

namespace dalvane::win32 {
namespace {

// Marks a box once centred, so a later activation leaves it where the user put it.
constexpr const char* kCentredProperty = "DalvaneCentred";

// A computer-based-training hook sees the box activated before it is first
// drawn: the one moment it can be placed without a visible jump.
LRESULT CALLBACK CentreOnOwner(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char className[16] = {};
    GetClassNameA(box, className, sizeof className);
    HWND owner = GetWindow(box, GW_OWNER);
    if (lstrcmpA(className, "#32770") == 0 && owner != nullptr && GetPropA(box, kCentredProperty) == nullptr) {
      RECT ownerBox, boxBox;
      GetWindowRect(owner, &ownerBox);
      GetWindowRect(box, &boxBox);
      const int width = boxBox.right - boxBox.left, height = boxBox.bottom - boxBox.top;
      const int left = ownerBox.left + (ownerBox.right - ownerBox.left - width) / 2;
      const int top = ownerBox.top + (ownerBox.bottom - ownerBox.top - height) / 2;
      SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      SetPropA(box, kCentredProperty, reinterpret_cast<HANDLE>(1));
    }
  }
  // The hook handle is not needed here: Windows ignores it.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int MessageBoxOverOwner(HWND owner, const char* text, const char* caption, UINT type) {
  HHOOK hook = owner != nullptr ? SetWindowsHookExA(WH_CBT, &CentreOnOwner, nullptr, GetCurrentThreadId()) : nullptr;
  const int result = MessageBoxA(owner, text, caption, type);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  return result;
}

}  // namespace dalvane::win32
