/*
 * Covers how the program reads its first argument and the window number that may follow. An
 * argument is put in upper case by UpperCaseAscii and then given to DecideRunMode, which looks
 * only at how it begins; RunModeLetter and OpensInputMethod start from the resulting mode.
 * ParseWindowId reads numbers in one of two syntaxes, chosen by the caller, and returns nothing
 * for text outside that syntax. The two large tables are parameterised tests, so each row runs and
 * fails on its own.
 */
#include "saver/core/startup/RunMode.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

struct ModeCase {
  const char* argument;  // as typed, before upper-casing
  RunMode expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase. It lets a failure show the quoted argument, which makes "" and " /s" readable.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "'" << c.argument << "'"; }


class RunModeDecision : public ::testing::TestWithParam<ModeCase> {};

// DecideRunMode gets its text in upper case, as in the program's rule that "-C" and "/c" are the
// same; the test keeps both steps together.
TEST_P(RunModeDecision, FollowsLeadingCharacters) {
  EXPECT_EQ(DecideRunMode(UpperCaseAscii(GetParam().argument)), GetParam().expected)
      << "argument '" << GetParam().argument << "'";
}

// One leading slash or dash may be skipped, and the next letter decides: "/c:4711" becomes
// "/C:4711" and the C gives Configure, whatever follows. That is why "screen" and "apple" name
// modes too. Empty text means Configure, but a lone "/" or "-" means None. A space, a second slash
// or a backslash in front is not skipped.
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

// Digits and punctuation pass through unchanged, and a letter after non-ASCII bytes is still
// converted.
TEST(UpperCaseAscii, ChangesOnlyLettersAToZ) {
  EXPECT_EQ(UpperCaseAscii("/s:abz-09"), "/S:ABZ-09");
  // Bytes beyond ASCII (here UTF-8 for a-umlaut) stay untouched.
  EXPECT_EQ(UpperCaseAscii("\xc3\xa4x"), "\xc3\xa4X");
}

// None has no letter and gives an empty string, so a caller must be ready for that.
TEST(RunModeLetter, NamesEachMode) {
  EXPECT_EQ(RunModeLetter(RunMode::ChangePassword), "A");
  EXPECT_EQ(RunModeLetter(RunMode::Preview), "P");
  EXPECT_EQ(RunModeLetter(RunMode::Configure), "C");
  EXPECT_EQ(RunModeLetter(RunMode::Saver), "S");
  EXPECT_EQ(RunModeLetter(RunMode::None), "");
}

TEST(OpensInputMethod, OnlyTheDialogsThatTakeText) {
  const std::pair<RunMode, bool> cases[] = {
      {RunMode::Configure, true},  {RunMode::ChangePassword, true}, {RunMode::Saver, false},
      {RunMode::Preview, false},   {RunMode::DaemonWindow, false},  {RunMode::None, false},
  };
  // The mode is cast to a number for the failure text because a scoped enum has no stream output
  // by itself.
  for (const auto& [mode, opens] : cases) EXPECT_EQ(OpensInputMethod(mode), opens) << static_cast<int>(mode);
}

// A handle's 32 bits, as a negative handle number stands for them.
constexpr WindowId Bits(std::int32_t handle) { return static_cast<WindowId>(handle); }

constexpr auto kHandle = WindowIdSyntax::SignedDecimal;  // "/p 1234"
constexpr auto kXId = WindowIdSyntax::DecimalOrHex;      // a daemon's "--window-id 0x1a00007"

// A text, the syntax to read it in and the outcome. An empty optional means refused, which must
// stay distinct from 0, a valid handle.
struct WindowIdCase {
  const char* text;
  WindowIdSyntax syntax;
  std::optional<WindowId> expected;
};

// The syntax is printed with the text because the same text occurs under both: "0" is accepted as
// a handle and refused as an X id.
void PrintTo(const WindowIdCase& c, std::ostream* os) {
  *os << "'" << c.text << "' as " << (c.syntax == kHandle ? "a handle" : "an X id");
}


class WindowIdParse : public ::testing::TestWithParam<WindowIdCase> {};

TEST_P(WindowIdParse, AcceptsOnlyItsOwnSyntax) {
  EXPECT_EQ(ParseWindowId(GetParam().text, GetParam().syntax), GetParam().expected);
}

// The limits are tested on both sides. For handles, 2147483647 and -2147483648 pass and one step
// further fails; for X ids, 4294967295 passes and 4294967296 fails, in hex as in decimal. The
// whole text must be a number, so blanks or trailing letters refuse it and no leading part is
// used. A handle may have one sign and leading zeros; an X id may have no sign, even after "0x".
INSTANTIATE_TEST_SUITE_P(
    Table, WindowIdParse,
    ::testing::Values(
        // Handles: strict decimal in the signed 32-bit range.
        WindowIdCase{"0", kHandle, 0}, WindowIdCase{"25", kHandle, 25}, WindowIdCase{"12345", kHandle, 12345},
        WindowIdCase{"+7", kHandle, 7}, WindowIdCase{"-5", kHandle, Bits(-5)}, WindowIdCase{"007", kHandle, 7},
        WindowIdCase{"2147483647", kHandle, 2147483647}, WindowIdCase{"-2147483648", kHandle, Bits(INT32_MIN)},
        WindowIdCase{"abc", kHandle, std::nullopt}, WindowIdCase{"0x5", kHandle, std::nullopt},
        WindowIdCase{"$A", kHandle, std::nullopt}, WindowIdCase{" 12", kHandle, std::nullopt},
        WindowIdCase{"12 ", kHandle, std::nullopt}, WindowIdCase{"$", kHandle, std::nullopt},
        WindowIdCase{"-$1", kHandle, std::nullopt}, WindowIdCase{"2147483648", kHandle, std::nullopt},
        WindowIdCase{"-2147483649", kHandle, std::nullopt}, WindowIdCase{"$FFFFFFFF", kHandle, std::nullopt},
        WindowIdCase{"", kHandle, std::nullopt}, WindowIdCase{"+", kHandle, std::nullopt},
        WindowIdCase{"-", kHandle, std::nullopt}, WindowIdCase{"+-5", kHandle, std::nullopt},
        WindowIdCase{"--5", kHandle, std::nullopt}, WindowIdCase{"12a", kHandle, std::nullopt},
        // X ids: decimal or hex, never 0 and no sign.
        WindowIdCase{"0x1a00007", kXId, 0x1a00007}, WindowIdCase{"0X1A", kXId, 26},
        WindowIdCase{"27262983", kXId, 27262983}, WindowIdCase{"4294967295", kXId, 0xFFFFFFFFu},
        WindowIdCase{"0xFFFFFFFF", kXId, 0xFFFFFFFFu}, WindowIdCase{"0", kXId, std::nullopt},
        WindowIdCase{"0x0", kXId, std::nullopt}, WindowIdCase{"0x", kXId, std::nullopt},
        WindowIdCase{"", kXId, std::nullopt}, WindowIdCase{"12abc", kXId, std::nullopt},
        WindowIdCase{"-5", kXId, std::nullopt}, WindowIdCase{"+5", kXId, std::nullopt},
        WindowIdCase{" 1", kXId, std::nullopt}, WindowIdCase{"4294967296", kXId, std::nullopt},
        WindowIdCase{"0x100000000", kXId, std::nullopt}, WindowIdCase{"0x-1", kXId, std::nullopt}));

// The text appears in the message unchanged, and the quotes keep an empty one visible.
TEST(InvalidIntegerMessage, QuotesTheText) {
  EXPECT_EQ(InvalidIntegerMessage("0x5"), "'0x5' is not a valid integer value");
  EXPECT_EQ(InvalidIntegerMessage(""), "'' is not a valid integer value");
}

}  // namespace
}  // namespace dalvane::core
