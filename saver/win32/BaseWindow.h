// A window whose procedure is a member: the object travels in CreateWindowEx's
// parameter and stays on the window (GWLP_USERDATA), so no globals are needed.
#pragma once

#include <windows.h>

namespace dalvane::win32 {

template <typename Derived>
class BaseWindow {
 public:
  virtual ~BaseWindow() = default;
  HWND Handle() const { return m_hwnd; }

 protected:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Derived* self = nullptr;
    if (message == WM_NCCREATE) {
      self = static_cast<Derived*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      self->m_hwnd = hwnd;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
      self = reinterpret_cast<Derived*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      self->m_hwnd = nullptr;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
  }

  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
  }

  HWND m_hwnd = nullptr;
};

}  // namespace dalvane::win32
