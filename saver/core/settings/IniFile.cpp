// Settings file operations over a text store.
#include "saver/core/settings/IniFile.h"

#include <charconv>

#include "saver/core/settings/IniText.h"

namespace dalvane::core {
namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digits fill an unsigned 32-bit value whose bits are then taken as signed, so "FFFFFFFF"
// gives -1. A ninth significant digit overflows and gives nothing, as does any character left over
// after the digits.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty() || !IsHexDigit(digits[0])) return std::nullopt;
  std::uint32_t value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The sign is already off, so a digit must come next. Without this check "--5" would pass, since
  // from_chars accepts a minus of its own.
  if (text.empty() || !IsDecimalDigit(text[0])) return std::nullopt;
  // 64 bits hold 2147483648, which fits the 32-bit range only once negated; the range is therefore
  // checked after the sign is applied.
  std::int64_t magnitude = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  std::string rewritten;
  // This looks at the text before leading spaces are skipped: "0x1F" becomes "$1F" and gives 31,
  // while " 0x1F" goes to the decimal branch and is refused at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    rewritten = "$" + std::string(text.substr(2));
    text = rewritten;
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  if (text[0] == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

// Each call loads the store afresh, so it sees the latest saved text. A key stored with nothing
// after "=" counts as found and gives empty text, not the default. The default passes through the
// same cut as a stored value.
TextValue IniFile::ReadString(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const {
  const LoadedText loaded = m_store.Load();
  std::optional<std::string> value;
  if (loaded.status == LoadStatus::Loaded) value = FindIniValue(loaded.text, section, key);
  TextValue result{value ? *value : std::string(defaultValue), false};
  if (result.text.size() > kValueBufferSize - 1) {
    result.text.resize(kValueBufferSize - 1);
    result.cut = true;
  }
  return result;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  // The empty default parses to nothing, so a missing key and a malformed number both end at
  // defaultValue.
  return ParseProfileInteger(ReadString(section, key, "").text).value_or(defaultValue);
}

// Tries the value out in memory, writing it into an empty text and reading it back, so no file is
// touched.
bool ReadsBackAsWritten(std::string_view value) {
  if (value.size() > kValueBufferSize - 1) return false;
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  // Blanks and quotes at the ends are written quoted; this proves the pair.
  return FindIniValue(SetIniValue("", "S", "K", value), "S", "K") == value;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const KeyValue one[] = {{key, value}};
  return WriteStrings(section, one);
}

bool IniFile::WriteStrings(std::string_view section, std::span<const KeyValue> values) {
  // A line break would split a value into lines of its own.
  for (const auto& [key, value] : values) {
    // Every value is checked before anything is loaded, so one bad value refuses the whole batch.
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  }
  const LoadedText loaded = m_store.Load();
  if (loaded.status == LoadStatus::Unreadable) return false;
  std::string text = loaded.text;
  // Each pass edits the result of the one before: new keys land in list order, and a key listed
  // twice keeps its last value.
  for (const auto& [key, value] : values) text = SetIniValue(text, section, key, value);
  return m_store.Save(text);
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  const LoadedText loaded = m_store.Load();
  if (loaded.status == LoadStatus::Unreadable) return false;
  const std::string text = RemoveIniKey(loaded.text, section, key);
  // Unchanged text means the key was not there, which counts as success without a save.
  return text == loaded.text || m_store.Save(text);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

}  // namespace dalvane::core
