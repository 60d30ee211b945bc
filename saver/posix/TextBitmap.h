// One line of text as pixels, and how it is laid over a buffer of the
// screen's own: the Wayland buffers take it as it is, X through XRender.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/show/ScreenText.h"

namespace dalvane::posix {

// The ink of one line on a transparent ground: premultiplied ARGB32, one
// 0xAARRGGBB word a pixel, row by row, `width` words a row. The ink may
// start left of the pen or reach below the line, so the bitmap's corner is
// given from the line's top-left corner; an empty bitmap (no width) means
// there is nothing to see.
struct TextBitmap {
  fx::Point offset;  // where pixel (0, 0) stands, from the line's top-left corner
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  core::TextExtent extent;  // the line's box, as the text is measured

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A buffer of 0xXXRRGGBB words, `stride` words from one row to the next.
struct XrgbPixels {
  std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Lays the text over the buffer with its line's top-left corner at
// `lineTopLeft`, changing only pixels inside `clip` (and inside the buffer);
// each pixel's top byte stays as it was.
void BlendOver(const TextBitmap& text, fx::Point lineTopLeft, const XrgbPixels& target, const fx::Rect& clip);

// Where the bitmap's pixels fall with its line's top-left corner at `lineTopLeft`.
fx::Rect InkArea(const TextBitmap& text, fx::Point lineTopLeft);

}  // namespace dalvane::posix
