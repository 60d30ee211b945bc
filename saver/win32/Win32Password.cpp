/*
 * ReadUsePassword collects two status codes, a type and raw bytes; PasswordFactsFromRegistry sorts
 * them into facts without touching the registry itself, and core::DecideUsePassword makes the
 * decision. Verify stands apart from this and relies on SetOwner having been called for its dialog
 * to have an owner.
 */
#include "saver/win32/Win32Password.h"

#include <array>
#include <cstring>
#include <string>

#include "saver/core/settings/IniFile.h"
#include "saver/win32/PromptOnPrimary.h"
#include "saver/win32/SystemLibrary.h"

namespace dalvane::win32 {

core::PasswordSettingFacts PasswordFactsFromRegistry(LONG openStatus, LONG queryStatus, DWORD type,
                                                     std::span<const BYTE> data) {
  using Found = core::PasswordSettingFacts::Found;
  // The open status is judged first: after a failed open ReadUsePassword passes 0 as queryStatus,
  // which would otherwise pass for a successful read.
  if (openStatus == ERROR_FILE_NOT_FOUND) return {Found::NoSettings};
  if (openStatus != ERROR_SUCCESS) return {Found::Unreadable};
  if (queryStatus == ERROR_FILE_NOT_FOUND) return {Found::NoValue};
  if (queryStatus != ERROR_SUCCESS) return {Found::Unreadable};
  switch (type) {
    case REG_DWORD:
      // A number stored with 3 bytes, say, counts as Other, so the copy below cannot read past the
      // data.
      if (data.size() != sizeof(DWORD)) return {Found::Other};
      {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        return {Found::Number, {}, value};
      }
    case REG_SZ:
    case REG_EXPAND_SZ: {
      // Up to the first terminating zero, which a stored text need not have.
      std::string text(reinterpret_cast<const char*>(data.data()), data.size());
      // The string's own terminator bounds strlen: the bytes '1', 0, 'x' give "1", and empty data
      // gives an empty text.
      text.resize(std::strlen(text.c_str()));
      return {Found::Text, std::move(text)};
    }
    default:
      return {Found::Other};
  }
}

core::UsePassword Win32Password::ReadUsePassword() {
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key);
  if (opened != ERROR_SUCCESS) return core::DecideUsePassword(PasswordFactsFromRegistry(opened, 0, REG_NONE, {}));
  // As long as the settings file's values, and one byte for the end.
  std::array<BYTE, core::kValueBufferSize> data{};
  DWORD type = REG_NONE;
  DWORD size = data.size();
  const LONG queried = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type, data.data(), &size);
  RegCloseKey(key);
  // For a value longer than the buffer the query fails and size holds the length needed, so size
  // counts only after success.
  const std::span<const BYTE> stored(data.data(), queried == ERROR_SUCCESS ? size : 0);
  return core::DecideUsePassword(PasswordFactsFromRegistry(opened, queried, type, stored));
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
