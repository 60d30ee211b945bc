// The mnemonic label's reading of a label: the text as drawn and the letter
// its underline goes under.
#include "saver/x11/MnemonicLabel.h"

#include <gtest/gtest.h>

namespace dalvane::x11 {
namespace {

TEST(SplitMnemonic, TextWithoutMarksAndTheMarkedLetter) {
  struct Case {
    const char* label;
    const char* shown;
    std::size_t letter;
  };
  const Case cases[] = {
      {"F&it: the whole picture", "Fit: the whole picture", 1},
      {"&Save Settings", "Save Settings", 0},
      {"Click here to visit our Screensaver &Web Site", "Click here to visit our Screensaver Web Site", 36},
      {"Salt && pepper", "Salt & pepper", std::string::npos},  // "&&" is a plain "&"
      {"&&A&b", "&Ab", 2},
      {"&One &Two", "One Two", 0},  // only the first mark counts
      {"Trailing &", "Trailing &", std::string::npos},
      {"Plain", "Plain", std::string::npos},
  };
  for (const Case& c : cases) {
    const MnemonicText text = SplitMnemonic(c.label);
    EXPECT_EQ(text.shown, c.shown) << c.label;
    EXPECT_EQ(text.letter, c.letter) << c.label;
  }
  EXPECT_EQ(SplitMnemonic(nullptr).letter, std::string::npos);
}

}  // namespace
}  // namespace dalvane::x11
