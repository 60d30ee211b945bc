// A table of names for the values of a setting, read both ways: the name a
// file or a command line gives, and the name a value is written as.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string_view>

namespace dalvane::core {

template <typename Value>
struct Named {
  std::string_view name;
  Value value;
};

// The settings file writes a name as the table has it; the command line
// takes it in lower case.
enum class NameCase { AsWritten, Lower };

template <typename Value, std::size_t N>
std::optional<Value> ValueNamed(const Named<Value> (&table)[N], std::string_view text,
                                NameCase match = NameCase::AsWritten) {
  const auto same = [match](char written, char given) {
    return given == (match == NameCase::AsWritten ? written
                                                  : static_cast<char>(std::tolower(static_cast<unsigned char>(written))));
  };
  for (const Named<Value>& entry : table) {
    if (std::ranges::equal(entry.name, text, same)) return entry.value;
  }
  return std::nullopt;
}

// The value's name; the first row's for a value the table does not have.
template <typename Value, std::size_t N>
std::string_view NameOf(const Named<Value> (&table)[N], Value value) {
  for (const Named<Value>& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return table[0].name;
}

}  // namespace dalvane::core
