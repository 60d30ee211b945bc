// Writes a series of RGBX frames as a PNG contact sheet or an animated GIF.
#pragma once

#include <string>
#include <vector>

#include "testing/MemoryCanvas.h"

namespace dalvane::tool {

// Pixels are 0x00RRGGBB. Returns false when the file cannot be written.
bool WriteContactSheet(const std::string& path, const std::vector<fx::MemoryCanvas>& frames);
// Every pixel must be a colour of the 6 x 6 x 6 cube (levels of 51).
bool WriteAnimation(const std::string& path, const std::vector<fx::MemoryCanvas>& frames);

// The colour-cube level nearest to an 8-bit channel value.
constexpr std::uint32_t CubeLevel(int value) {
  const int clamped = value < 0 ? 0 : (value > 255 ? 255 : value);
  return static_cast<std::uint32_t>((clamped + 25) / 51 * 51);
}
constexpr std::uint32_t CubeColour(int r, int g, int b) {
  return CubeLevel(r) << 16 | CubeLevel(g) << 8 | CubeLevel(b);
}

}  // namespace dalvane::tool
