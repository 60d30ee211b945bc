/*
 * Keeps a picture as floating-point colours and supplies the arithmetic, noise and shapes used to
 * fill it. FillDisc and DrawLine turn the distance from each pixel's centre into coverage and hand
 * it to Blend, which mixes it into the picture, so later shapes lie over earlier ones. Fbm adds up
 * layers of ValueNoise, which interpolates between Hash01 values at the corners of a grid.
 * Channels may stray outside 0..1 while drawing; ToRgb brings them back into range when it makes
 * the bytes.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace dalvane::resources {

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, float factor) { return {c.r * factor, c.g * factor, c.b * factor}; }
Colour Add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The two edges must differ, as their distance is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

Raster::Raster(int width, int height, Colour fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), fill) {}

void Raster::Blend(int x, int y, Colour colour, float coverage) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0) return;
  Colour& pixel = At(x, y);
  pixel = Mix(pixel, colour, std::min(coverage, 1.0f));
}

std::vector<std::uint8_t> Raster::ToRgb(float grain, std::uint32_t seed) const {
  std::vector<std::uint8_t> samples;
  samples.reserve(m_pixels.size() * 3);
  std::uint32_t index = 0;
  for (const Colour& c : m_pixels) {
    // One noise value serves all three channels, so the grain changes brightness rather than hue.
    // It lies between -grain and +grain levels.
    const float noise = (Hash01(index++, 0, seed) - 0.5f) * 2 * grain;
    for (float channel : {c.r, c.g, c.b}) {
      const float level = std::round(Clamp01(channel) * 255 + noise);
      samples.push_back(static_cast<std::uint8_t>(std::clamp(level, 0.0f, 255.0f)));
    }
  }
  return samples;
}

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Keeps 24 bits, which a float holds exactly, so both 0 and 1 can be returned.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Goes through a signed integer because converting a negative float straight to unsigned is
  // undefined. Cell -1 then wraps, and adding 1 leads correctly to cell 0.
  const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
  const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
  const float tx = SmoothStep(0, 1, x - fx);
  const float ty = SmoothStep(0, 1, y - fy);
  const float top = Hash01(ix, iy, seed) + (Hash01(ix + 1, iy, seed) - Hash01(ix, iy, seed)) * tx;
  const float bottom = Hash01(ix, iy + 1, seed) + (Hash01(ix + 1, iy + 1, seed) - Hash01(ix, iy + 1, seed)) * tx;
  return (top + (bottom - top) * ty) * 2 - 1;
}

float Fbm(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0;
  float amplitude = 0.5f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave has its own seed, so the layers do not repeat one pattern. Amplitudes halve from
    // 0.5, so the sum stays within -1..1.
    sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
    x *= 2.03f;
    y *= 2.03f;
    amplitude *= 0.5f;
  }
  return sum;
}

void FillDisc(Raster& raster, float cx, float cy, float radius, Colour colour, float opacity) {
  const int x0 = static_cast<int>(std::floor(cx - radius - 1));
  const int x1 = static_cast<int>(std::ceil(cx + radius + 1));
  const int y0 = static_cast<int>(std::floor(cy - radius - 1));
  const int y1 = static_cast<int>(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float distance = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // With radius 3, a pixel centre 2.5 away is fully covered, 3 away half covered and 3.5 away
      // untouched.
      raster.Blend(x, y, colour, Clamp01(radius - distance + 0.5f) * opacity);
    }
  }
}

void DrawLine(Raster& raster, float x0, float y0, float x1, float y1, float thickness, Colour colour,
              float opacity) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  // The floor avoids dividing by zero when both ends coincide; the stroke then becomes a dot.
  const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
  const float half = thickness / 2;
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
  const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
  const int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const float px = x + 0.5f - x0;
      const float py = y + 0.5f - y0;
      // Nearest point along the stroke, held between its ends, which makes the ends round.
      const float t = Clamp01((px * dx + py * dy) / lengthSquared);
      const float distance = std::hypot(px - t * dx, py - t * dy);
      raster.Blend(x, y, colour, Clamp01(half - distance + 0.5f) * opacity);
    }
  }
}

}  // namespace dalvane::resources
