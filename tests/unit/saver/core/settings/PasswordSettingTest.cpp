#include "saver/core/settings/PasswordSetting.h"

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;

// Only a missing line (or file) and an explicit 0 let the show end without a
// password; a line that cannot be read fails closed.
TEST(ReadUsePassword, AsksUnlessTheLineIsMissingOrZero) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nothing: no file at all
    UsePassword expected;
  };
  const Case cases[] = {
      {"no file", std::nullopt, UsePassword::ValueMissing},
      {"no section", "[Config]\nDelay=3\n", UsePassword::ValueMissing},
      {"no line", "[Desktop]\nOther=1\n", UsePassword::ValueMissing},
      {"zero", "[Desktop]\nScreenSaveUsePassword=0\n", UsePassword::No},
      {"zero in hex", "[Desktop]\nScreenSaveUsePassword=0x0\n", UsePassword::No},
      {"one", "[Desktop]\nScreenSaveUsePassword=1\n", UsePassword::Yes},
      {"negative", "[Desktop]\nScreenSaveUsePassword=-7\n", UsePassword::Yes},
      {"empty value", "[Desktop]\nScreenSaveUsePassword=\n", UsePassword::Yes},
      {"word", "[Desktop]\nScreenSaveUsePassword=yes\n", UsePassword::Yes},
      {"zero with junk", "[Desktop]\nScreenSaveUsePassword=0 please\n", UsePassword::Yes},
      {"out of range", "[Desktop]\nScreenSaveUsePassword=99999999999\n", UsePassword::Yes},
  };
  for (const Case& c : cases) {
    MemoryStore store = c.file ? MemoryStore(*c.file) : MemoryStore();
    EXPECT_EQ(ReadUsePassword(store), c.expected) << c.name;
  }
}

TEST(ReadUsePassword, UnreadableFileAsks) {
  MemoryStore store;
  store.status = LoadStatus::Unreadable;
  EXPECT_EQ(ReadUsePassword(store), UsePassword::Yes);
}

// The one rule both platforms decide by, from what each found where it
// keeps the setting: the settings file's line on Linux, the registry value
// on Windows.
TEST(DecideUsePassword, AsksUnlessThereIsNoValueOrItIsZero) {
  using Found = PasswordSettingFacts::Found;
  struct Case {
    const char* name;
    PasswordSettingFacts facts;
    UsePassword expected;
  };
  const Case cases[] = {
      {"no settings at all", {Found::NoSettings}, UsePassword::SettingsMissing},
      {"no value", {Found::NoValue}, UsePassword::ValueMissing},
      {"number 0", {Found::Number, {}, 0}, UsePassword::No},
      {"number 1", {Found::Number, {}, 1}, UsePassword::Yes},
      {"number beyond 32 bits", {Found::Number, {}, 0x100000000}, UsePassword::Yes},
      {"text 0", {Found::Text, "0"}, UsePassword::No},
      {"text 0 in hex", {Found::Text, "0x0"}, UsePassword::No},
      {"text 1", {Found::Text, "1"}, UsePassword::Yes},
      {"empty text", {Found::Text, ""}, UsePassword::Yes},
      {"a word", {Found::Text, "off"}, UsePassword::Yes},
      // Cut at the buffer as every value is: a 0 behind blanks within it
      // reads as 0, one past it is not seen at all.
      {"zero behind blanks", {Found::Text, std::string(1000, ' ') + "0"}, UsePassword::No},
      {"zero past the buffer", {Found::Text, std::string(1100, ' ') + "0"}, UsePassword::Yes},
      {"unreadable", {Found::Unreadable}, UsePassword::Yes},
      {"neither text nor number", {Found::Other}, UsePassword::Yes},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideUsePassword(c.facts), c.expected) << c.name;
}

}  // namespace
}  // namespace dalvane::core
