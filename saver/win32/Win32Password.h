// The screen saver password on Windows: the desktop's ScreenSaveUsePassword
// value and PASSWORD.CPL's VerifyScreenSavePwd, loaded at the moment of use.
#pragma once

#include <windows.h>

#include "saver/core/show/ShowPlatform.h"

namespace dalvane::win32 {

class Win32Password final : public core::PasswordProvider {
 public:
  // owner: the show window, which owns the provider's dialog.
  void SetOwner(HWND owner) { m_owner = owner; }
  core::UsePassword ReadUsePassword() override;
  core::PasswordAnswer Verify() override;

 private:
  HWND m_owner = nullptr;
};

}  // namespace dalvane::win32
