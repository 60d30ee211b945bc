// Command-line decisions of the screen saver program.
#include "saver/core/startup/RunMode.h"

#include <array>
#include <charconv>

namespace dalvane::core {
namespace {

struct ModeLetter {
  char letter;
  RunMode mode;
};

// Tested in this order; all tests look at the same leading characters, so at
// most one can match.
constexpr std::array<ModeLetter, 4> kModeLetters{{
    {'A', RunMode::ChangePassword},
    {'P', RunMode::Preview},
    {'C', RunMode::Configure},
    {'S', RunMode::Saver},
}};

// Expects upper case: "S", "/S" and "-SAVER" name S, but "/s" does not, nor does "--S", whose
// second character is '-'. The size test keeps a lone "/" from being read past its end.
bool NamesLetter(std::string_view argument, char letter) {
  if (!argument.empty() && argument[0] == letter) return true;
  return argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-') && argument[1] == letter;
}

}  // namespace

std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

RunMode DecideRunMode(std::string_view firstArgument) {
  // Must come before the loop: an empty argument matches no letter and would end as None.
  if (firstArgument.empty()) return RunMode::Configure;
  for (const ModeLetter& entry : kModeLetters) {
    if (NamesLetter(firstArgument, entry.letter)) return entry.mode;
  }
  return RunMode::None;
}

std::string_view RunModeLetter(RunMode mode) {
  for (const ModeLetter& entry : kModeLetters) {
    // The view points into the static table, so it outlives the call; it is one character long
    // with no terminating zero.
    if (entry.mode == mode) return std::string_view(&entry.letter, 1);
  }
  return "";
}

bool OpensInputMethod(RunMode mode) { return mode == RunMode::Configure || mode == RunMode::ChangePassword; }

namespace {

// The whole text as one number of the given type and base, or nothing.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text, int base) {
  Number value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // Stopping before the end refuses "12x"; a number too large for the type sets the error.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<WindowId> SignedDecimalId(std::string_view text) {
  // from_chars takes a leading '-' but not '+'; one '+' is allowed here too.
  const std::size_t signLength = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  // A digit must follow the sign. Without this test "+-5" would lose its '+' below and pass as -5;
  // the size test covers "" and "-".
  if (text.size() <= signLength || text[signLength] < '0' || text[signLength] > '9') return std::nullopt;
  if (text[0] == '+') text.remove_prefix(1);
  const std::optional<std::int32_t> value = WholeNumber<std::int32_t>(text, 10);
  if (!value) return std::nullopt;
  // Negative values wrap to their 32 bits: "-1" becomes 0xFFFFFFFF, while "4294967295" was already
  // refused as out of the signed range.
  return static_cast<WindowId>(*value);
}

std::optional<WindowId> DecimalOrHexId(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  // With an unsigned type from_chars takes no '-', so "-5" is refused. "0x1a" gives 26, and a bare
  // "0x" leaves an empty text, which is refused too.
  const std::optional<WindowId> value = WholeNumber<WindowId>(text, base);
  if (!value || *value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WindowId> ParseWindowId(std::string_view text, WindowIdSyntax syntax) {
  return syntax == WindowIdSyntax::SignedDecimal ? SignedDecimalId(text) : DecimalOrHexId(text);
}

std::string InvalidIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

}  // namespace dalvane::core
