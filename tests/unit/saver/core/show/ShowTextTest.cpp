// A notice's lines, as every screen lays them out.
#include "saver/core/show/ShowText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::core {
namespace {

TEST(NoticeLines, SplitAtEachCarriageReturn) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"one line", {"one line"}},
      {"first\rsecond", {"first", "second"}},
      {"ends in a return\r", {"ends in a return"}},
      {"a blank line\r\rbetween", {"a blank line", "", "between"}},
      {"\rstarts blank", {"", "starts blank"}},
      // A line feed is no line break here: the notices' texts use returns alone.
      {"keeps\na feed", {"keeps\na feed"}},
  };
  for (const Case& c : cases) EXPECT_EQ(NoticeLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace dalvane::core
