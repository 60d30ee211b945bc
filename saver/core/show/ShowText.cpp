// The notice label, laid out once for every screen.
#include "saver/core/show/ShowText.h"

#include <algorithm>

namespace dalvane::core {

namespace {
constexpr int kNoticePixels = 16;
}  // namespace

// A return at the very end adds no line after it: "a\rb" gives two lines, "a\r" one, and "a\r\rb"
// three, the middle one empty. At least one line comes back.
std::vector<std::string> NoticeLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\r'); end != std::string_view::npos; end = text.find('\r', start)) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size() || lines.empty()) lines.emplace_back(text.substr(start));
  return lines;
}

// A scale of zero or below counts as 1.
Font NoticeFont(int scale) { return {Face::Notice, kNoticePixels * std::max(1, scale)}; }

fx::Size MeasureNotice(DrawingSurface& surface, std::string_view text, int scale) {
  const Font font = NoticeFont(scale);
  fx::Size size;
  for (const std::string& line : NoticeLines(text)) {
    const TextExtent extent = surface.MeasureText(line, font);
    size.width = std::max(size.width, extent.width);
    size.height += extent.height;
  }
  return size;
}

void DrawNotice(DrawingSurface& surface, const Notice& notice, int scale) {
  const Font font = NoticeFont(scale);
  // Measured with the same font and line split as the loop below, so the lines' heights add up to
  // the height of the black box.
  const fx::Size label = MeasureNotice(surface, notice.text, scale);
  surface.Fill({notice.at.x, notice.at.y, notice.at.x + label.width, notice.at.y + label.height}, kBlackColour);
  int top = notice.at.y;
  for (const std::string& line : NoticeLines(notice.text)) {
    const TextExtent extent = surface.MeasureText(line, font);
    surface.DrawTextAt(line, font, {notice.at.x + (label.width - extent.width) / 2, top}, kYellowColour);
    top += extent.height;
  }
}

}  // namespace dalvane::core
