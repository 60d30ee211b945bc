// An in-memory 32-bit RGBX canvas, for tools, benchmarks and tests.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/Canvas.h"

namespace dalvane::fx {

class MemoryCanvas final : public Canvas {
 public:
  MemoryCanvas(int width, int height, std::uint32_t fill = 0);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  std::uint32_t Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
  void SetPixel(int x, int y, std::uint32_t value) { m_pixels[Index(x, y)] = value; }
  const std::uint32_t* Row(int y) const { return m_pixels.data() + Index(0, y); }
  std::uint32_t* Row(int y) { return m_pixels.data() + Index(0, y); }
  void Fill(std::uint32_t value);

  Rect ClipRect() const override { return Rect{0, 0, m_width, m_height}; }
  // Reads only from another MemoryCanvas; any other source copies nothing.
  // Pixels that fall outside either canvas are skipped, leaving the target's
  // pixels as they were.
  void CopyRect(const Rect& dst, const Canvas& source, const Rect& srcRect) override;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
  }
  void CopySameSize(const Rect& dst, const MemoryCanvas& source, const Rect& srcRect);
  void CopyScaled(const Rect& dst, const MemoryCanvas& source, const Rect& srcRect);

  int m_width;
  int m_height;
  std::vector<std::uint32_t> m_pixels;
};

}  // namespace dalvane::fx
