// Caption places and cutting a caption to its room.
#include "saver/core/show/Captions.h"

#include <algorithm>
#include <vector>

#include "saver/core/show/ShowText.h"

namespace dalvane::core {
namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026 in UTF-8

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A fiftieth of the shorter side: 21 pixels on 1920 by 1080.
int EdgeMargin(const fx::Rect& area) { return std::min(area.Width(), area.Height()) / 50; }

}  // namespace

// Gives the text itself when it fits, else its longest start that fits together with the ellipsis.
// The width function decides what counts, so a caller can include more than the letters, as the
// photo caption does with its shadow.
std::string Elided(const std::string& text, int room, const TextWidth& width) {
  if (width(text) <= room) return text;
  // Where each character starts: a cut never splits one.
  std::vector<std::size_t> cuts;
  // Begins at 1, as a cut at 0 would leave the ellipsis alone; that case is handled at the end.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!ContinuationByte(text[i])) cuts.push_back(i);
  }
  // The widths grow with the length: the longest start that fits is found by halving.
  std::size_t low = 0, high = cuts.size();  // cuts[0, low) fit, cuts[high, end) do not
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (width(text.substr(0, cuts[middle]) + kEllipsis) <= room) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // `low` is now the number of cuts that fit, so the longest is the one before it. With none, the
  // ellipsis stands alone, or nothing if even that is too wide.
  if (low > 0) return text.substr(0, cuts[low - 1]) + kEllipsis;
  return width(kEllipsis) <= room ? std::string(kEllipsis) : std::string();
}

// On a 1920 by 1080 area the bar is 75 high with 134 left free at each side, and the text is 24
// points. It sits on the picture's lower edge, but never below the area's.
CaptionBar CaptionBarOn(const fx::Rect& area, const fx::Rect& picture) {
  const int points = static_cast<int>(area.Height() * 0.023);
  const int height = static_cast<int>(area.Height() * 0.07);
  const int margin = static_cast<int>(area.Width() * 0.07);
  const int bottom = std::min(picture.bottom, area.bottom);
  return {{area.left + margin, bottom - height, area.right - margin, bottom}, points};
}

fx::Point CaptionTextAt(const fx::Rect& area, const CaptionBar& bar, fx::Size text) {
  return {area.left + (area.Width() - text.width) / 2, bar.bar.top + (bar.bar.Height() - text.height) / 2};
}

// A fortieth of the height, 27 at 1080; areas lower than 480 keep 12.
int PhotoCaptionPixels(fx::Size area) { return std::max(12, area.height / 40); }

fx::Point PhotoCaptionAt(const fx::Rect& area) {
  const int margin = EdgeMargin(area);
  // The point is the text's top-left corner, so the letter height is taken off too: at 1080 high,
  // 1080 - 21 - 27 = 1032 below the area's top.
  return {area.left + margin, area.bottom - margin - PhotoCaptionPixels(fx::SizeOf(area))};
}

int PhotoCaptionRoom(const fx::Rect& area) { return area.Width() - 2 * EdgeMargin(area); }

int PhotoShadowOffset(int pixels) { return std::max(1, pixels / 12); }

void DrawCaptionBar(DrawingSurface& surface, const fx::Rect& area, const fx::Rect& picture,
                    const std::string& caption) {
  const CaptionBar bar = CaptionBarOn(area, picture);
  const Font font{Face::Caption, PixelsForPoints(bar.points)};
  const std::string text =
      Elided(caption, bar.bar.Width(), [&](const std::string& t) { return surface.MeasureText(t, font).width; });
  // Measured again after the cut, since centring needs the width of the text really drawn.
  const TextExtent extent = surface.MeasureText(text, font);
  surface.Fill(bar.bar, kSilverColour);
  surface.DrawTextAt(text, font, CaptionTextAt(area, bar, {extent.width, extent.height}), kBlackColour);
}

namespace {
struct PhotoCaptionLine {
  Font font;
  int offset;
  std::string text;
  fx::Point at;
};

// The caption cut to the room it has: its text and the shadow beside it.
PhotoCaptionLine LayOutPhotoCaption(DrawingSurface& surface, const fx::Rect& area, const std::string& caption) {
  const Font font{Face::PhotoCaption, PhotoCaptionPixels(fx::SizeOf(area))};
  const int offset = PhotoShadowOffset(font.pixels);
  std::string text = Elided(caption, PhotoCaptionRoom(area), [&](const std::string& t) {
    // The shadow reaches `offset` further right than the letters, so it has to fit in the room as
    // well.
    return surface.MeasureText(t, font).width + offset;
  });
  return {font, offset, std::move(text), PhotoCaptionAt(area)};
}
}  // namespace

void DrawPhotoCaption(DrawingSurface& surface, const fx::Rect& area, const std::string& caption) {
  const PhotoCaptionLine line = LayOutPhotoCaption(surface, area, caption);
  // The shadow goes first, so the white text lies over it.
  surface.DrawTextAt(line.text, line.font, {line.at.x + line.offset, line.at.y + line.offset}, kBlackColour);
  surface.DrawTextAt(line.text, line.font, line.at, kWhiteColour);
}

// Uses the same layout as the drawing, so the box follows the cut text; it grows by the offset at
// the right and bottom, where the shadow falls.
fx::Rect PhotoCaptionBox(DrawingSurface& surface, const fx::Rect& area, const std::string& caption) {
  const PhotoCaptionLine line = LayOutPhotoCaption(surface, area, caption);
  const TextExtent extent = surface.MeasureText(line.text, line.font);
  return {line.at.x, line.at.y, line.at.x + extent.width + line.offset, line.at.y + extent.height + line.offset};
}

}  // namespace dalvane::core
