/*
 * Turns a kept round into the order file's text and reads it back. Parsing eats the text from the
 * front, a line at a time: the header picks the layout, the folder line must match the caller's
 * folder, and what is left over holds hashes of shown pictures. Formatting writes the newer layout
 * with those hashes last, so that more can be appended.
 */
#include "saver/core/library/OrderText.h"

#include <charconv>

namespace dalvane::core {
namespace {

constexpr std::string_view kHeaderVersion1 = "dalvane picture order 1";
constexpr std::string_view kHeader = "dalvane picture order 2";
constexpr std::string_view kRoundWord = "round ";
constexpr std::string_view kLastWord = "last";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The next line, without its end ("\n" or "\r\n").
std::string_view NextLine(std::string_view& text) {
  // A last line without "\n" leaves the text empty, which is what ends the loop in ReadShownLines;
  // npos + 1 would wrap to 0 and hand the same line back for ever.
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A folder name may hold any byte but NUL: written so that it stays one
// line whatever it holds, and reads back exactly.
std::string EscapedFolder(std::string_view folder) {
  std::string out;
  out.reserve(folder.size());
  for (const char c : folder) {
    const auto byte = static_cast<unsigned char>(c);
    // '%' is escaped too, or a folder really named "a%0Ab" would read the same as one with a line
    // feed in its name. '%' itself becomes %25.
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text, int base) {
  Number value = 0;
  // from_chars stops quietly at the first character that is no digit, so the end is compared too:
  // "1fz" in base 16 gives nothing rather than 0x1f.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "last 1f 2a ...": hashes separated by spaces. A damaged one ends the list.
void ReadLastLine(std::string_view line, SavedRound& saved) {
  line.remove_prefix(kLastWord.size());
  while (line.starts_with(' ')) {
    line.remove_prefix(1);
    const std::string_view word = line.substr(0, line.find(' '));
    const std::optional<std::uint64_t> hash = ParseNumber<std::uint64_t>(word, 16);
    if (!hash) return;
    saved.before.push_back(*hash);
    line.remove_prefix(word.size());
  }
}

void ReadShownLines(std::string_view text, SavedRound& saved) {
  while (!text.empty()) {
    if (const std::optional<std::uint64_t> hash = ParseNumber<std::uint64_t>(NextLine(text), 16)) {
      saved.shown.push_back(*hash);
    }
  }
}

}  // namespace

std::optional<SavedRound> ParseOrderText(std::string_view text, std::string_view folder) {
  const std::string_view header = NextLine(text);
  SavedRound saved;
  if (header == kHeaderVersion1) {
    // The folder as it was written, which held for names without line ends.
    if (NextLine(text) != folder) return std::nullopt;
    saved.current = false;
  } else if (header == kHeader) {
    // Escaping the caller's folder and comparing the lines means the escapes never need decoding.
    if (NextLine(text) != EscapedFolder(folder)) return std::nullopt;
    const std::string_view roundLine = NextLine(text);
    if (!roundLine.starts_with(kRoundWord)) return std::nullopt;
    const std::optional<std::uint64_t> round = ParseNumber<std::uint64_t>(roundLine.substr(kRoundWord.size()), 10);
    if (!round) return std::nullopt;
    saved.round = *round;
    // Looked at through a copy because the line is optional: when a hash stands there instead,
    // text has not moved and ReadShownLines still gets it.
    if (std::string_view rest = text; NextLine(rest).starts_with(kLastWord)) ReadLastLine(NextLine(text), saved);
  } else {
    return std::nullopt;
  }
  ReadShownLines(text, saved);
  return saved;
}

std::string FormatOrderText(std::string_view folder, std::uint64_t round, std::span<const std::uint64_t> shown,
                            std::span<const std::uint64_t> before) {
  std::string text(kHeader);
  text += '\n';
  text += EscapedFolder(folder);
  text += '\n';
  text += kRoundWord;
  text += std::to_string(round);
  text += '\n';
  if (!before.empty()) {
    text += kLastWord;
    for (const std::uint64_t hash : before) {
      text += ' ';
      text += FormatShownLine(hash);
      text.pop_back();  // the line's end
    }
    text += '\n';
  }
  // At most 16 hex digits for 64 bits, and the line's end.
  text.reserve(text.size() + shown.size() * 17);
  for (const std::uint64_t hash : shown) text += FormatShownLine(hash);
  return text;
}

std::string FormatShownLine(std::uint64_t hash) {
  char hex[17];
  // to_chars writes neither leading zeros nor a closing NUL, so the line is cut at end: 31 gives
  // "1f".
  const auto [end, error] = std::to_chars(hex, hex + 16, hash, 16);
  std::string line(hex, end);
  line += '\n';
  return line;
}

}  // namespace dalvane::core
