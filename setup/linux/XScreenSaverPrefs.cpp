// Line-preserving edits of ~/.xscreensaver, read with the X resource reader
// the saver uses too; in the programs list "\n" separates entries.
#include "setup/linux/XScreenSaverPrefs.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/XResourceText.h"

namespace dalvane::setup {
namespace {

constexpr std::string_view kBareName = "dalvane";
constexpr std::string_view kEntryLabel = "\"Dalvane Lite\"";

using common::ContinuesOnNextLine;
using common::IsResourceBlank;
using Line = common::XResourceLine;
using Resource = common::XResource;
using Placed = common::XValueChar;

struct Entry {
  std::optional<Placed> disabledMark;
  std::vector<Placed> visual;  // "name:" when given
  std::string firstWord;
};

// Splits the value at each "\n" escape; an escaped backslash is kept whole.
std::vector<std::vector<Placed>> SplitEntries(const std::vector<Placed>& value) {
  std::vector<std::vector<Placed>> pieces(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i].c == '\\' && i + 1 < value.size()) {
      if (value[i + 1].c == 'n') {
        pieces.emplace_back();
      } else {
        pieces.back().push_back(value[i]);
        pieces.back().push_back(value[i + 1]);
      }
      ++i;
      continue;
    }
    pieces.back().push_back(value[i]);
  }
  return pieces;
}

// An entry is: [-] [visual:] ["Label"] command.
std::optional<Entry> ParseEntry(const std::vector<Placed>& piece) {
  std::string text;
  for (const Placed& p : piece) text += p.c;
  std::size_t pos = 0;
  const auto skipBlanks = [&] { while (pos < text.size() && IsResourceBlank(text[pos])) ++pos; };
  const auto wordEnd = [&](std::size_t from) {
    while (from < text.size() && !IsResourceBlank(text[from])) ++from;
    return from;
  };
  Entry entry;
  skipBlanks();
  if (pos == text.size()) return std::nullopt;
  if (text[pos] == '-') entry.disabledMark = piece[pos++];
  skipBlanks();
  if (pos < text.size() && text[pos] != '"') {
    const std::size_t end = wordEnd(pos);
    if (text[end - 1] == ':') {
      entry.visual.assign(piece.begin() + static_cast<std::ptrdiff_t>(pos),
                          piece.begin() + static_cast<std::ptrdiff_t>(end));
      pos = end;
    }
    skipBlanks();
  }
  if (pos < text.size() && text[pos] == '"') {
    const std::size_t close = text.find('"', pos + 1);
    pos = close == std::string::npos ? text.size() : close + 1;
    skipBlanks();
  }
  entry.firstWord = text.substr(pos, wordEnd(pos) - pos);
  return entry;
}

std::vector<Entry> EntriesOf(const std::vector<Line>& lines, const Resource& programs) {
  std::vector<Entry> entries;
  for (const std::vector<Placed>& piece : SplitEntries(common::ResourceValueChars(lines, programs))) {
    if (std::optional<Entry> entry = ParseEntry(piece)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::string EntryLine(std::string_view saverPath) {
  return "\t\t\t\t" + std::string(kEntryLabel) + "  " + std::string(saverPath) + " --root\t\t\t\t\\n";
}

void AppendLine(std::vector<Line>& lines, std::string text) {
  if (!lines.empty()) {
    lines.back().newline = true;
    // A dangling continuation would swallow the new line; an empty line ends it.
    if (ContinuesOnNextLine(lines.back().text)) lines.push_back({"", true});
  }
  lines.push_back({std::move(text), true});
}

// True when the list's value, blanks aside, ends in the "\n" that separates
// entries (its backslash not itself escaped).
bool EndsWithSeparator(const std::vector<Placed>& value) {
  std::size_t end = value.size();
  while (end > 0 && IsResourceBlank(value[end - 1].c)) --end;
  if (end < 2 || value[end - 1].c != 'n') return false;
  std::size_t backslashes = 0;
  while (backslashes + 1 < end && value[end - 2 - backslashes].c == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

// Appends the entry after the list's last line. That line gets the "\n\"
// that every entry but the last carries: a separator unless the list already
// ends in one (or is empty), and a continuation unless it already has one,
// so an entry never merges into the one before it.
void AppendEntry(std::vector<Line>& lines, const Resource& programs, bool listEmpty,
                 std::string_view saverPath) {
  const bool separated = listEmpty || EndsWithSeparator(common::ResourceValueChars(lines, programs));
  Line& last = lines[programs.last];
  if (ContinuesOnNextLine(last.text)) last.text.pop_back();
  if (!separated) last.text += "\\n";
  last.text += '\\';
  last.newline = true;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(programs.last) + 1, {EntryLine(saverPath), true});
}

// Gives every "name:" resource the value, keeping the text up to and
// including the blanks after the colon; appends one when there is none.
void SetValue(std::vector<Line>& lines, std::string_view name, std::string_view value) {
  std::vector<Resource> named;
  for (Resource& resource : common::FindResources(lines)) {
    if (resource.name == name) named.push_back(std::move(resource));
  }
  if (named.empty()) {
    AppendLine(lines, std::string(name) + ":\t\t" + std::string(value));
    return;
  }
  for (auto it = named.rbegin(); it != named.rend(); ++it) {
    std::string& text = lines[it->first].text;
    std::size_t keep = text.find(':') + 1;
    while (keep < text.size() && IsResourceBlank(text[keep])) ++keep;
    const bool needsBlank = keep == text.find(':') + 1;
    text = text.substr(0, keep) + (needsBlank ? "\t" : "") + std::string(value);
    lines[it->first].newline = lines[it->last].newline;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(it->first) + 1,
                lines.begin() + static_cast<std::ptrdiff_t>(it->last) + 1);
  }
}

// Puts the entry in the programs list; returns its index in the list.
std::size_t EnsureEntry(std::vector<Line>& lines, std::string_view saverPath) {
  const std::optional<Resource> programs = common::LastResourceNamed(lines, "programs");
  if (!programs) {
    AppendLine(lines, "programs:\t\\");
    lines.push_back({EntryLine(saverPath), true});
    return 0;
  }
  const std::vector<Entry> entries = EntriesOf(lines, *programs);
  const auto ours = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
    return entry.firstWord == saverPath || entry.firstWord == kBareName;
  });
  if (ours == entries.end()) {
    AppendEntry(lines, *programs, entries.empty(), saverPath);
    return entries.size();
  }
  if (const std::optional<Placed>& mark = ours->disabledMark) {
    lines[mark->line].text[mark->column] = ' ';
    // A visual name starting with "-" (as in "--: dalvane") would then lead
    // the entry and read as the disabling mark itself: no visual has such
    // a name, so it goes with the mark.
    if (!ours->visual.empty() && ours->visual.front().c == '-') {
      for (const Placed& p : ours->visual) lines[p.line].text[p.column] = ' ';
    }
  }
  return static_cast<std::size_t>(ours - entries.begin());
}

}  // namespace

bool IsPlainCommandWord(std::string_view word) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ',';
  };
  return !word.empty() && word.front() != '-' && std::all_of(word.begin(), word.end(), plain);
}

std::string RegisterSaverInPrefs(std::string_view prefs, std::string_view saverPath) {
  std::vector<Line> lines = common::SplitResourceLines(prefs);
  const std::size_t index = EnsureEntry(lines, saverPath);
  SetValue(lines, "mode", "one");
  SetValue(lines, "selected", std::to_string(index));
  return common::JoinResourceLines(lines);
}

}  // namespace dalvane::setup
