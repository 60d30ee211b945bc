// The pattern among the list pictures: flowing interference colours seen
// through a lattice of diamonds, like a window of stained glass.
#include <cmath>

#include "Scenes.h"

namespace dalvane::resources {
namespace {

constexpr float kTwoPi = 6.2831853f;

// A smooth cyclic palette: cosines of the three channels, out of phase.
Colour Palette(float t) {
  return {0.55f + 0.45f * std::cos(kTwoPi * (t + 0.00f)), 0.50f + 0.40f * std::cos(kTwoPi * (t + 0.33f)),
          0.60f + 0.40f * std::cos(kTwoPi * (t + 0.67f))};
}

}  // namespace

Raster SilkPattern(int width, int height) {
  Raster raster(width, height);
  const float w = static_cast<float>(width);
  const float cell = w / 16.0f;  // diamonds across the picture
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / w;
      const float v = static_cast<float>(y) / w;
      const float field = std::sin(u * 9.0f) + std::sin(v * 11.0f + u * 3.0f) +
                          std::sin(std::hypot(u - 0.6f, v - 0.3f) * 22.0f) + Fbm(u * 3, v * 3, 5, 61) * 2.0f;
      Colour c = Palette(field * 0.18f);
      // Diamond lattice: distance to the nearest diagonal grid line.
      const float a = (static_cast<float>(x) + static_cast<float>(y)) / cell;
      const float b = (static_cast<float>(x) - static_cast<float>(y)) / cell;
      const float edge = std::min(std::abs(a - std::round(a)), std::abs(b - std::round(b))) * cell;
      const float lead = 1 - SmoothStep(1.0f, w * 0.004f + 1.5f, edge);
      // Each pane is a little lighter at its centre, as glass lit from behind.
      const float pane = std::min(std::abs(a - std::round(a)), std::abs(b - std::round(b)));
      c = Scale(c, 0.8f + pane * 0.6f + Fbm(u * 80, v * 80, 2, 62) * 0.08f);
      raster.At(x, y) = Mix(c, Rgb(28, 24, 30), lead);
    }
  }
  return raster;
}

}  // namespace dalvane::resources
