// The settings file's read and write operations with their value rules.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

// Values reach the reader through a buffer of this many bytes, the last one
// the terminator, so longer values arrive cut.
inline constexpr std::size_t kValueBufferSize = 1024;

// The integer rule: optional leading spaces, then either one optional sign
// and decimal digits in the signed 32-bit range, or "$" and hex digits that
// fit 32 bits, taken as signed. A value longer than two characters that
// starts with "0x"/"0X" is read as "$" hex.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

// Whether a value written to the file reads back exactly as it was: no
// line break, short enough for the reader's buffer.
bool ReadsBackAsWritten(std::string_view value);

struct TextValue {
  std::string text;
  bool cut = false;  // the stored value was longer than the buffer holds
};

class IniFile {
 public:
  IniFile(TextStore& store, std::string fileName) : m_store(store), m_fileName(std::move(fileName)) {}

  // Reading never creates or changes the file.
  TextValue ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

  // Each write reaches the file at once. False when refused; the file then
  // stays as it was, and a file that exists but cannot be read is never
  // overwritten.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // Several keys of one section in one replacement of the file: all of them
  // or, when refused, none.
  using KeyValue = std::pair<std::string_view, std::string_view>;
  bool WriteStrings(std::string_view section, std::span<const KeyValue> values);

  // Takes the key out of the section, so reading it gives the default. True
  // when it is gone; a file without the key is left as it is, or not made.
  bool RemoveKey(std::string_view section, std::string_view key);
  // The text reported when a write is refused.
  std::string WriteErrorMessage() const { return "Unable to write to " + m_fileName; }

 private:
  TextStore& m_store;
  std::string m_fileName;
};

}  // namespace dalvane::core
