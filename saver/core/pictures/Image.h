// A picture in memory: 32-bit pixels, one word per pixel, 0xAARRGGBB with the
// alpha byte opaque (0xFF), as libjpeg-turbo fills it. In a little-endian
// memory that is the byte order B, G, R, A, the layout of a 24-bit TrueColor
// X image and of a 32-bit Windows DIB (both ignore the top byte), so frames
// upload as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/FrameMemory.h"
#include "effects/Geometry.h"

namespace dalvane::core {

using Pixel = std::uint32_t;

constexpr Pixel kOpaque = 0xFF000000u;

constexpr Pixel MakePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return kOpaque | (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}

constexpr Pixel kBlack = MakePixel(0, 0, 0);
constexpr std::uint8_t RedOf(Pixel p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t GreenOf(Pixel p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t BlueOf(Pixel p) { return static_cast<std::uint8_t>(p); }

// Pixels in memory that suits frames (large blocks in huge pages).
using PixelBuffer = std::vector<Pixel, common::FrameAllocator<Pixel>>;

struct Image {
  int width = 0;
  int height = 0;
  PixelBuffer pixels;  // width * height, rows top to bottom, no padding

  Image() = default;
  Image(int w, int h, Pixel fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  bool Empty() const { return pixels.empty(); }
  fx::Rect Bounds() const { return {0, 0, width, height}; }
  Pixel* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
  const Pixel* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
  Pixel At(int x, int y) const { return Row(y)[x]; }
};

}  // namespace dalvane::core
