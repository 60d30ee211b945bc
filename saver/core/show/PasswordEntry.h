// The text of a password prompt that draws its own field: typing, erasing
// and taking the password, which is wiped from memory whenever it is
// dropped. The front end maps its keys onto these calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dalvane::core {

class PasswordEntry {
 public:
  // Longer passwords are cut here, as any password field does somewhere.
  static constexpr std::size_t kMostBytes = 256;

  PasswordEntry();
  ~PasswordEntry();
  PasswordEntry(const PasswordEntry&) = delete;
  PasswordEntry& operator=(const PasswordEntry&) = delete;

  // Adds the text a key typed (UTF-8); control characters are not typed.
  void Type(std::string_view text);
  // Takes back the last character typed (all its bytes).
  void Erase();
  void Clear();
  // The password, leaving the field empty and wiped.
  std::string Take();
  // How many characters to show as dots.
  std::size_t Characters() const;

 private:
  // Sized once for the longest password, so it is never moved by a reallocation.
  std::string m_text;
  std::size_t m_length = 0;
};

}  // namespace dalvane::core
