/*
 * Checks how command-line text becomes a run mode and a window id. The tables run one test per
 * row, and a failing row prints the text it was given. Mode decisions get text that has already
 * been upper-cased, so those rows exercise both steps together. Window ids are parsed separately
 * into an optional 32-bit number, where no value means the text was refused.
 */
#include "saver/core/RunMode.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

struct ModeCase {
  const char* argument;  // as typed, before upper-casing
  RunMode expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase; otherwise a failing row would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "'" << c.argument << "'"; }


class RunModeDecision : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RunModeDecision, FollowsLeadingCharacters) {
  // The expected modes hold only for upper-cased text, so the conversion has to come first.
  EXPECT_EQ(DecideRunMode(UpperCaseAscii(GetParam().argument)), GetParam().expected)
      << "argument '" << GetParam().argument << "'";
}

// One leading slash or dash is passed over and the next character decides: "-S" and "screen" both
// give Saver, and the rest of "/c:4711" is ignored. No argument text means Configure, but a lone
// sign means None. A second slash, a leading space or a backslash is not passed over, so "//s"
// gives None.
INSTANTIATE_TEST_SUITE_P(
    Table, RunModeDecision,
    ::testing::Values(ModeCase{"", RunMode::Configure}, ModeCase{"/c", RunMode::Configure},
                      ModeCase{"/c:4711", RunMode::Configure}, ModeCase{"-C", RunMode::Configure},
                      ModeCase{"c", RunMode::Configure}, ModeCase{"/s", RunMode::Saver},
                      ModeCase{"-S", RunMode::Saver}, ModeCase{"s", RunMode::Saver},
                      ModeCase{"screen", RunMode::Saver}, ModeCase{"/p", RunMode::Preview},
                      ModeCase{"-p", RunMode::Preview}, ModeCase{"P", RunMode::Preview},
                      ModeCase{"/a", RunMode::ChangePassword}, ModeCase{"-A", RunMode::ChangePassword},
                      ModeCase{"apple", RunMode::ChangePassword}, ModeCase{"/x", RunMode::None},
                      ModeCase{"/", RunMode::None}, ModeCase{"-", RunMode::None}, ModeCase{"x", RunMode::None},
                      ModeCase{" /s", RunMode::None}, ModeCase{"//s", RunMode::None},
                      ModeCase{"\\s", RunMode::None}));

TEST(UpperCaseAscii, ChangesOnlyLettersAToZ) {
  EXPECT_EQ(UpperCaseAscii("/s:abz-09"), "/S:ABZ-09");
  // Bytes beyond ASCII (here UTF-8 for a-umlaut) stay untouched.
  EXPECT_EQ(UpperCaseAscii("\xc3\xa4x"), "\xc3\xa4X");
}

TEST(RunModeLetter, NamesEachMode) {
  // These are the letters the decision table accepts after upper-casing; None has no letter and
  // gives empty text.
  EXPECT_EQ(RunModeLetter(RunMode::ChangePassword), "A");
  EXPECT_EQ(RunModeLetter(RunMode::Preview), "P");
  EXPECT_EQ(RunModeLetter(RunMode::Configure), "C");
  EXPECT_EQ(RunModeLetter(RunMode::Saver), "S");
  EXPECT_EQ(RunModeLetter(RunMode::None), "");
}

struct WindowIdCase {
  const char* text;
  // An empty optional marks refused text, which keeps 0 usable as a parsed value.
  std::optional<std::int32_t> expected;
};

void PrintTo(const WindowIdCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }


class WindowIdParse : public ::testing::TestWithParam<WindowIdCase> {};

TEST_P(WindowIdParse, AcceptsOnlyStrictDecimal) {
  EXPECT_EQ(ParseWindowId(GetParam().text), GetParam().expected) << "text '" << GetParam().text << "'";
}

// At most one sign, then decimal digits to the end: spaces, hex prefixes and trailing letters are
// refused. Leading zeros do not mean octal, so "007" is 7. The range is exactly that of a signed
// 32-bit number: 2147483647 passes and 2147483648 is refused instead of wrapping. "-2147483648"
// passes although its digits without the sign would be out of range.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowIdParse,
    ::testing::Values(WindowIdCase{"0", 0}, WindowIdCase{"25", 25}, WindowIdCase{"12345", 12345},
                      WindowIdCase{"+7", 7}, WindowIdCase{"-5", -5}, WindowIdCase{"007", 7},
                      WindowIdCase{"2147483647", 2147483647}, WindowIdCase{"-2147483648", INT32_MIN},
                      WindowIdCase{"abc", std::nullopt}, WindowIdCase{"0x5", std::nullopt},
                      WindowIdCase{"$A", std::nullopt}, WindowIdCase{" 12", std::nullopt},
                      WindowIdCase{"12 ", std::nullopt}, WindowIdCase{"$", std::nullopt},
                      WindowIdCase{"-$1", std::nullopt}, WindowIdCase{"2147483648", std::nullopt},
                      WindowIdCase{"-2147483649", std::nullopt}, WindowIdCase{"$FFFFFFFF", std::nullopt},
                      WindowIdCase{"", std::nullopt}, WindowIdCase{"+", std::nullopt},
                      WindowIdCase{"-", std::nullopt}, WindowIdCase{"+-5", std::nullopt},
                      WindowIdCase{"--5", std::nullopt}, WindowIdCase{"12a", std::nullopt}));

TEST(InvalidIntegerMessage, QuotesTheText) {
  // The text is quoted as given, so empty input still shows up as a pair of quotes.
  EXPECT_EQ(InvalidIntegerMessage("0x5"), "'0x5' is not a valid integer value");
  EXPECT_EQ(InvalidIntegerMessage(""), "'' is not a valid integer value");
}

}  // namespace
}  // namespace dalvane::core
