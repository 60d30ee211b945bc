// Reading and editing INI text the way the classic profile functions do:
// "[Section]" lines, "Key=Value" lines, names matched without regard to
// case, and every line that is not the one being written kept byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dalvane::core {

// The value of the first matching key in the first matching section, with
// blanks around it removed and one pair of enclosing quotes dropped; nothing
// when the section or key is missing.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The text with the key's value replaced, or the key (and its section) added
// when missing. The value must not hold a line break.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// The text without the key's lines in the section (every one of them, so no
// later duplicate comes to be read instead); the same text when there are none.
std::string RemoveIniKey(std::string_view text, std::string_view section, std::string_view key);

}  // namespace dalvane::core
