// The screen saver password on Windows: the desktop's ScreenSaveUsePassword
// value, read as facts the core decides from, and PASSWORD.CPL's
// VerifyScreenSavePwd, loaded at the moment of use.
#pragma once

#include <windows.h>

#include <span>

#include "saver/core/settings/PasswordSetting.h"
#include "saver/core/show/PasswordProvider.h"

namespace dalvane::win32 {

// What the registry answered, as facts: opening "Control Panel\Desktop"
// (openStatus), then reading the value (queryStatus, its type and bytes).
core::PasswordSettingFacts PasswordFactsFromRegistry(LONG openStatus, LONG queryStatus, DWORD type,
                                                     std::span<const BYTE> data);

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
