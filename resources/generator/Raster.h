// A floating-point RGB drawing surface for the generated pictures, with the
// few drawing and noise helpers the scenes share. Everything is seeded, so
// the same build always makes the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace dalvane::resources {

struct Colour {
  float r = 0, g = 0, b = 0;  // 0..1
};

Colour Mix(Colour a, Colour b, float t);  // t = 0 gives a, 1 gives b
Colour Scale(Colour c, float factor);
Colour Add(Colour a, Colour b);
Colour Rgb(int r, int g, int b);  // from 0..255

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float x);

class Raster {
 public:
  Raster(int width, int height, Colour fill = {});
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Colour& At(int x, int y) { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }
  const Colour& At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }
  // Blends colour over the pixel with the given coverage; ignores points outside.
  void Blend(int x, int y, Colour colour, float coverage);
  // Samples 0..255, 3 a pixel, with a little seeded grain (amplitude in levels).
  std::vector<std::uint8_t> ToRgb(float grain, std::uint32_t seed) const;

 private:
  int m_width;
  int m_height;
  std::vector<Colour> m_pixels;
};

// Smooth value noise in about -1..1, and its sum over octaves.
float ValueNoise(float x, float y, std::uint32_t seed);
float Fbm(float x, float y, int octaves, std::uint32_t seed);
// A well-mixed hash of integers to 0..1.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

// Disc with a soft edge of one pixel.
void FillDisc(Raster& raster, float cx, float cy, float radius, Colour colour, float opacity = 1);
// Stroke of the given thickness with soft edges.
void DrawLine(Raster& raster, float x0, float y0, float x1, float y1, float thickness, Colour colour,
              float opacity = 1);

}  // namespace dalvane::resources
