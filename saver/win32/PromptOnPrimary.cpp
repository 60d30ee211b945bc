#include "saver/win32/PromptOnPrimary.h"

#include "saver/win32/Controls.h"

namespace dalvane::win32 {
namespace {

// Marks the owner whose prompts are placed: a hook procedure has no state of
// its own, and only the call in progress knows the owner.
constexpr const char* kOwnerMark = "DalvanePromptOwner";

bool WhollyOnPrimary(const RECT& box) {
  // The primary monitor's top-left corner is the desktop's origin.
  return box.left >= 0 && box.top >= 0 && box.right <= GetSystemMetrics(SM_CXSCREEN) &&
         box.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

void PlaceOnPrimary(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner == nullptr || GetPropA(owner, kOwnerMark) == nullptr) return;
  RECT box;
  if (!GetWindowRect(window, &box) || WhollyOnPrimary(box)) return;
  const POINT at = CentredOnScreen({box.right - box.left, box.bottom - box.top});
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A prompt is activated to take the keys, whoever placed it and however.
LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) PlaceOnPrimary(reinterpret_cast<HWND>(wParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

PromptOnPrimary::PromptOnPrimary(HWND owner)
    : m_owner(owner), m_hook(SetWindowsHookExA(WH_CBT, ActivationHook, nullptr, GetCurrentThreadId())) {
  if (m_owner != nullptr) SetPropA(m_owner, kOwnerMark, reinterpret_cast<HANDLE>(1));
}

PromptOnPrimary::~PromptOnPrimary() {
  if (m_hook != nullptr) UnhookWindowsHookEx(m_hook);
  if (m_owner != nullptr) RemovePropA(m_owner, kOwnerMark);
}

}  // namespace dalvane::win32
