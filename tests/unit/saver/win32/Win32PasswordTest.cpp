// What the registry's answers about ScreenSaveUsePassword come to: only a
// missing key or value, or a zero, lets the show end without the password.
#include "saver/win32/Win32Password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::win32 {
namespace {

// Feeds made-up registry results through PasswordFactsFromRegistry and on to DecideUsePassword,
// then checks the decision that comes out. Each row gives the status of opening the key, the
// status of querying the value, the value's type and its raw bytes, so the real registry plays no
// part. Dword and Text lay out those bytes, and rows with a failed status carry none.
std::vector<BYTE> Dword(DWORD value) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&value);
  return {bytes, bytes + sizeof value};
}

// The string's own range leaves out the closing zero, so it is added by hand. Passing false gives
// a value stored without one.
std::vector<BYTE> Text(const std::string& text, bool terminated = true) {
  std::vector<BYTE> bytes(text.begin(), text.end());
  if (terminated) bytes.push_back(0);
  return bytes;
}

TEST(Win32PasswordSetting, RegistryAnswersFailClosed) {
  struct Case {
    const char* name;
    LONG openStatus;
    LONG queryStatus;
    DWORD type;
    std::vector<BYTE> data;
    core::UsePassword expected;
  };
  using core::UsePassword;
  // Zero bytes alone do not mean No: {0, 0} is only two of a DWORD's four bytes, and empty text is
  // a single zero byte, yet both give Yes. A whole DWORD of 0 or the character '0' is needed.
  const Case cases[] = {
      {"no Desktop key", ERROR_FILE_NOT_FOUND, 0, REG_NONE, {}, UsePassword::SettingsMissing},
      {"key refused", ERROR_ACCESS_DENIED, 0, REG_NONE, {}, UsePassword::Yes},
      {"no value", ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, REG_NONE, {}, UsePassword::ValueMissing},
      {"value refused", ERROR_SUCCESS, ERROR_ACCESS_DENIED, REG_NONE, {}, UsePassword::Yes},
      {"value too long to read", ERROR_SUCCESS, ERROR_MORE_DATA, REG_SZ, {}, UsePassword::Yes},
      {"DWORD 0", ERROR_SUCCESS, ERROR_SUCCESS, REG_DWORD, Dword(0), UsePassword::No},
      {"DWORD 1", ERROR_SUCCESS, ERROR_SUCCESS, REG_DWORD, Dword(1), UsePassword::Yes},
      {"DWORD cut short", ERROR_SUCCESS, ERROR_SUCCESS, REG_DWORD, {0, 0}, UsePassword::Yes},
      // As the desktop settings write it: a text.
      {"text 0", ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, Text("0"), UsePassword::No},
      {"text 1", ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, Text("1"), UsePassword::Yes},
      {"text 0 without its end", ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, Text("0", false), UsePassword::No},
      {"empty text", ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, Text(""), UsePassword::Yes},
      {"a word", ERROR_SUCCESS, ERROR_SUCCESS, REG_EXPAND_SZ, Text("no"), UsePassword::Yes},
      {"binary", ERROR_SUCCESS, ERROR_SUCCESS, REG_BINARY, {0}, UsePassword::Yes},
  };
  for (const Case& c : cases) {
    const core::PasswordSettingFacts facts = PasswordFactsFromRegistry(c.openStatus, c.queryStatus, c.type, c.data);
    EXPECT_EQ(core::DecideUsePassword(facts), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::win32
