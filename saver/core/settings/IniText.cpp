// Line-level INI reading and editing.
#include "saver/core/settings/IniText.h"

#include <vector>

namespace dalvane::core {
namespace {

struct Line {
  std::size_t begin = 0;    // first byte of the line
  std::size_t contentEnd = 0;  // before "\r\n" or "\n"
  std::size_t end = 0;      // after the line break
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find('\n', begin);
    Line line{begin, newline == std::string_view::npos ? text.size() : newline, 0};
    line.end = newline == std::string_view::npos ? text.size() : newline + 1;
    if (line.contentEnd > begin && text[line.contentEnd - 1] == '\r') --line.contentEnd;
    lines.push_back(line);
    begin = line.end;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string_view Content(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.contentEnd - line.begin);
}

// The section name of a "[Name]" line.
std::optional<std::string_view> SectionName(std::string_view content) {
  const std::string_view trimmed = Trim(content);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  const std::size_t close = trimmed.find(']');
  return Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

struct Entry {
  std::size_t valueBegin;  // offset of the byte after "="
  std::size_t valueEnd;
  std::string_view value;
};

std::optional<Entry> KeyEntry(std::string_view text, const Line& line, std::string_view key) {
  const std::string_view content = Content(text, line);
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos || !SameName(Trim(content.substr(0, equals)), key)) return std::nullopt;
  return Entry{line.begin + equals + 1, line.contentEnd, content.substr(equals + 1)};
}

struct SectionSpan {
  std::size_t header;  // index of the "[...]" line
  std::size_t end;     // index of the next section's line, or the line count
};

std::optional<SectionSpan> FindSection(std::string_view text, const std::vector<Line>& lines,
                                       std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(Content(text, lines[i]));
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(Content(text, lines[end]))) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::string_view LineBreakOf(std::string_view text) {
  return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The reader trims blanks and drops one pair of enclosing quotes, so a value
// with outer blanks, or one that is itself quoted, is written inside quotes
// of its own to read back as it was.
std::string Stored(std::string_view value) {
  const bool outerBlank = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  const bool enclosed = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  if (!outerBlank && !enclosed) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view lineBreak) {
  return std::string(key) + "=" + Stored(value) + std::string(lineBreak);
}

// True when the line ends the text without a line feed (a lone carriage
// return does not end a line for the reader).
bool LastLineUnended(std::string_view text, const Line& line) {
  return line.end == text.size() && (text.empty() || text.back() != '\n');
}

// What ends an unended last line: a lone carriage return only lacks its line
// feed (a second carriage return would become part of the line's text).
std::string_view Ending(std::string_view text, std::string_view lineBreak) {
  return !text.empty() && text.back() == '\r' ? "\n" : lineBreak;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const std::optional<SectionSpan> span = FindSection(text, lines, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const std::optional<Entry> entry = KeyEntry(text, lines[i], key);
    if (!entry) continue;
    std::string_view value = Trim(entry->value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const std::string_view lineBreak = LineBreakOf(text);
  const std::optional<SectionSpan> span = FindSection(text, lines, section);
  std::string result(text);
  if (!span) {
    if (!result.empty() && result.back() != '\n') result += Ending(result, lineBreak);
    return result + "[" + std::string(section) + "]" + std::string(lineBreak) + KeyLine(key, value, lineBreak);
  }
  std::size_t lastFilled = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (const std::optional<Entry> entry = KeyEntry(text, lines[i], key)) {
      return result.replace(entry->valueBegin, entry->valueEnd - entry->valueBegin, Stored(value));
    }
    if (!Trim(Content(text, lines[i])).empty()) lastFilled = i;
  }
  // A new key goes after the section's last non-blank line, so blank lines
  // that separate sections stay where they are.
  const Line& after = lines[lastFilled];
  std::string insertion = KeyLine(key, value, lineBreak);
  if (LastLineUnended(text, after)) insertion.insert(0, Ending(text, lineBreak));
  return result.insert(after.end, insertion);
}

std::string RemoveIniKey(std::string_view text, std::string_view section, std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const std::optional<SectionSpan> span = FindSection(text, lines, section);
  std::string result(text);
  if (!span) return result;
  // From the last line back, so the offsets of the lines before stay right.
  for (std::size_t i = span->end; i-- > span->header + 1;) {
    if (KeyEntry(text, lines[i], key)) result.erase(lines[i].begin, lines[i].end - lines[i].begin);
  }
  return result;
}

}  // namespace dalvane::core
