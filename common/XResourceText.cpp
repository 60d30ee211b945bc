/*
 * Splits resource text into lines, finds the resources among them and gathers each value across
 * its continued lines. Each line remembers whether a newline ended it, so joining unchanged lines
 * gives back the same text. A resource refers to its lines by index and must be used with the
 * lines it was found in, before any are added or removed.
 */
#include "common/XResourceText.h"

namespace dalvane::common {

bool IsResourceBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimResourceBlanks(std::string_view s) {
  while (!s.empty() && IsResourceBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsResourceBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool ContinuesOnNextLine(std::string_view text) {
  std::size_t backslashes = 0;
  while (backslashes < text.size() && text[text.size() - 1 - backslashes] == '\\') ++backslashes;
  // Backslashes pair up as escapes: two at the end are one escaped backslash and end the value,
  // three leave one over that continues it.
  return backslashes % 2 == 1;
}

std::vector<XResourceLine> SplitResourceLines(std::string_view text) {
  std::vector<XResourceLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Reached only without a final newline: "a\nb" gives "b" here, while "a\n" gives one line and
    // no empty second.
    if (end == std::string_view::npos) {
      lines.push_back({std::string(text), false});
      break;
    }
    lines.push_back({std::string(text.substr(0, end)), true});
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string JoinResourceLines(const std::vector<XResourceLine>& lines) {
  std::string text;
  for (const XResourceLine& line : lines) {
    text += line.text;
    if (line.newline) text += '\n';
  }
  return text;
}

std::vector<XResource> FindResources(const std::vector<XResourceLine>& lines) {
  std::vector<XResource> resources;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = TrimResourceBlanks(lines[i].text);
    const std::size_t colon = text.find(':');
    const bool comment = !text.empty() && (text.front() == '#' || text.front() == '!');
    if (text.empty() || comment || colon == std::string_view::npos) continue;
    XResource resource{std::string(TrimResourceBlanks(text.substr(0, colon))), i, i};
    while (ContinuesOnNextLine(lines[resource.last].text) && resource.last + 1 < lines.size()) ++resource.last;
    // Skips the continuation lines, so a colon inside a continued value does not start another
    // resource.
    i = resource.last;
    resources.push_back(std::move(resource));
  }
  return resources;
}

std::optional<XResource> LastResourceNamed(const std::vector<XResourceLine>& lines, std::string_view name) {
  std::optional<XResource> found;
  for (XResource& resource : FindResources(lines)) {
    if (resource.name == name) found = std::move(resource);
  }
  return found;
}

std::vector<XValueChar> ResourceValueChars(const std::vector<XResourceLine>& lines, const XResource& resource) {
  std::vector<XValueChar> value;
  for (std::size_t i = resource.first; i <= resource.last; ++i) {
    const std::string& text = lines[i].text;
    const std::size_t begin = i == resource.first ? text.find(':') + 1 : 0;
    // A backslash ending the very last line is dropped too, though nothing follows it.
    const std::size_t end = ContinuesOnNextLine(text) ? text.size() - 1 : text.size();
    for (std::size_t column = begin; column < end; ++column) value.push_back({text[column], i, column});
  }
  return value;
}

std::optional<std::string> ResourceValue(std::string_view text, std::string_view name) {
  const std::vector<XResourceLine> lines = SplitResourceLines(text);
  const std::optional<XResource> resource = LastResourceNamed(lines, name);
  if (!resource) return std::nullopt;
  std::string value;
  for (const XValueChar& c : ResourceValueChars(lines, *resource)) value += c.c;
  // The carriage return goes first: it is no resource blank, so it would shield blanks before it
  // from the trim.
  if (!value.empty() && value.back() == '\r') value.pop_back();
  return std::string(TrimResourceBlanks(value));
}

}  // namespace dalvane::common
