#include "saver/win32/Win32Password.h"

#include "saver/win32/PromptOnPrimary.h"
#include "saver/win32/SystemLibrary.h"

namespace dalvane::win32 {

core::UsePassword Win32Password::ReadUsePassword() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return core::UsePassword::SettingsMissing;
  }
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG status =
      RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return core::UsePassword::ValueMissing;
  return value == 0 ? core::UsePassword::No : core::UsePassword::Yes;
}

core::PasswordAnswer Win32Password::Verify() {
  using VerifyFunction = BOOL(WINAPI*)(HWND);
  const SystemLibrary provider("PASSWORD.CPL");
  // Without the provider, or without its function, the show ends unchecked:
  // the system offers nothing else to ask with.
  const auto verify = provider.Find<VerifyFunction>("VerifyScreenSavePwd");
  if (verify == nullptr) return core::PasswordAnswer::ProviderMissing;
  const PromptOnPrimary placement(m_owner);
  return verify(m_owner) ? core::PasswordAnswer::Verified : core::PasswordAnswer::Rejected;
}

}  // namespace dalvane::win32
