// The X resource syntax of ~/.xscreensaver, read the one way both programs
// read it: "name: value" lines, a line ending in an unescaped backslash
// going on in the next, blank lines and lines starting with "#" or "!"
// holding no resource. The saver reads values from it; the setup tool edits
// it line by line and keeps every other line as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dalvane::common {

struct XResourceLine {
  std::string text;      // without its line end
  bool newline = true;  // false for a last line without one
};

// One resource: its name, and the lines its value takes.
struct XResource {
  std::string name;
  std::size_t first = 0;  // the line of "name:"
  std::size_t last = 0;   // its last continuation line
};

// A character of a resource's value, with the place it came from.
struct XValueChar {
  char c;
  std::size_t line;
  std::size_t column;
};

bool IsResourceBlank(char c);
std::string_view TrimResourceBlanks(std::string_view s);
// The line goes on in the next: it ends in an odd number of backslashes.
bool ContinuesOnNextLine(std::string_view text);

std::vector<XResourceLine> SplitResourceLines(std::string_view text);
std::string JoinResourceLines(const std::vector<XResourceLine>& lines);
std::vector<XResource> FindResources(const std::vector<XResourceLine>& lines);
// The last resource of this name: the one X itself would take.
std::optional<XResource> LastResourceNamed(const std::vector<XResourceLine>& lines, std::string_view name);
// The value after the colon, continuation lines joined (their backslashes
// dropped), escapes kept as they are.
std::vector<XValueChar> ResourceValueChars(const std::vector<XResourceLine>& lines, const XResource& resource);

// The value of the last resource of this name, its blanks (and a carriage
// return of a file written on Windows) trimmed at both ends.
std::optional<std::string> ResourceValue(std::string_view text, std::string_view name);

}  // namespace dalvane::common
