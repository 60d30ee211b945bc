// How the show's texts are laid out, the same on every screen: a notice's
// lines, and the size of a text given in points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dalvane::core {

// A notice's lines: its text split at each carriage return, an empty text
// being one empty line.
inline std::vector<std::string> NoticeLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\r'); end != std::string_view::npos; end = text.find('\r', start)) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size() || lines.empty()) lines.emplace_back(text.substr(start));
  return lines;
}

// Points at 96 dots an inch, in pixels.
constexpr int PixelsForPoints(int points) { return points * 4 / 3; }

}  // namespace dalvane::core
