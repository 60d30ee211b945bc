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

}  // namespace
}  // namespace dalvane::core
