// The closing picture: a night sky with fireworks over a sleeping town, a
// look of its own so it is never mistaken for a list picture.
#include <algorithm>
#include <cmath>

#include "Scenes.h"

namespace dalvane::resources {
namespace {

constexpr float kTwoPi = 6.2831853f;

// Hash01 is fed the star's number and a different constant for each property, so the sky comes out
// the same on every run. Stars fall in the top 80% of the picture. One brightness from 0.3 to 1
// sets both opacity and size: at 1024 pixels wide the radius runs from about 1 to 1.8 pixels.
void PaintStars(Raster& raster, std::uint32_t count) {
  const float w = static_cast<float>(raster.Width());
  for (std::uint32_t i = 0; i < count; ++i) {
    const float x = Hash01(i, 1, 70) * w;
    const float y = Hash01(i, 2, 70) * static_cast<float>(raster.Height()) * 0.8f;
    const float bright = 0.3f + 0.7f * Hash01(i, 3, 70);
    FillDisc(raster, x, y, w * 0.0012f * (0.5f + bright), Rgb(255, 250, 230), bright);
  }
}

// The four glow discs share a centre, so their coats pile up there: four at 0.07 cover about 25%,
// while the outer ring gets one. The seed sets the jitter of the rays, so bursts with different
// seeds differ in shape as well as colour.
void PaintBurst(Raster& raster, float cx, float cy, float radius, Colour colour, std::uint32_t seed) {
  const float w = static_cast<float>(raster.Width());
  // A soft glow brightening toward a white-hot centre.
  for (float share : {0.8f, 0.55f, 0.35f, 0.2f}) FillDisc(raster, cx, cy, radius * share, colour, 0.07f);
  FillDisc(raster, cx, cy, w * 0.005f, Mix(colour, Rgb(255, 255, 255), 0.7f));
  const int rays = 36;
  for (int i = 0; i < rays; ++i) {
    // Rays stand 10 degrees apart and each is pushed on by at most 4, so neighbours keep a gap of
    // at least 6 degrees.
    const float angle = kTwoPi * (static_cast<float>(i) + 0.4f * Hash01(i, 1, seed)) / rays;
    const float length = radius * (0.75f + 0.25f * Hash01(i, 2, seed));
    const float inner = length * 0.25f;
    const float ex = cx + std::cos(angle) * length;
    // Rows count downwards, so adding to y lowers the outer end. The inner end is not lowered,
    // which tilts each ray slightly.
    const float ey = cy + std::sin(angle) * length + length * 0.08f;  // sparks sag as they fall
    DrawLine(raster, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner, ex, ey, w * 0.002f, colour, 0.7f);
    FillDisc(raster, ex, ey, w * 0.0035f, Mix(colour, Rgb(255, 255, 255), 0.5f));
  }
}

// Houses are laid side by side from the left edge until the width is used up. At 1024 pixels each
// is 40 to 92 wide, so the last one usually runs past the right edge and must be clipped.
void PaintTown(Raster& raster) {
  const int w = raster.Width();
  const int h = raster.Height();
  const float fw = static_cast<float>(w);
  int x = 0;
  for (std::uint32_t house = 0; x < w; ++house) {
    const int houseWidth = static_cast<int>(fw * (0.04f + 0.05f * Hash01(house, 1, 80)));
    const int top = static_cast<int>(h * (0.78f + 0.1f * Hash01(house, 2, 80)));
    const Colour wall = Scale(Rgb(22, 20, 40), 0.8f + 0.4f * Hash01(house, 3, 80));
    for (int y = top; y < h; ++y) {
      // At does no range check, so the right end is cut to the picture here.
      for (int px = x; px < std::min(x + houseWidth, w); ++px) raster.At(px, y) = wall;
    }
    // A few lit windows in each house.
    const int window = std::max(2, static_cast<int>(fw * 0.008f));
    // The step is one window and two gaps of the same size: 8 and 16 pixels at a width of 1024.
    // The minimum of 2 above also keeps this step from being zero.
    for (int wy = top + window; wy + window < h; wy += window * 3) {
      for (int wx = x + window; wx + window < x + houseWidth; wx += window * 3) {
        // About 60% of the windows are skipped and stay wall-coloured.
        if (Hash01(static_cast<std::uint32_t>(wx), static_cast<std::uint32_t>(wy), 81) < 0.6f) continue;
        for (int py = wy; py < wy + window; ++py) {
          for (int px = wx; px < std::min(wx + window, w); ++px) raster.At(px, py) = Rgb(255, 210, 110);
        }
      }
    }
    x += houseWidth;
  }
}

}  // namespace

// The order matters: the sky sets every pixel, stars, moon and bursts are blended over it, and the
// town comes last to cover whatever falls behind the roofs.
Raster NightFireworks(int width, int height) {
  Raster raster(width, height);
  const float w = static_cast<float>(width);
  for (int y = 0; y < height; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      // The noise can be negative and take a dark channel below 0. That is allowed here, because
      // ToRgb clamps when the bytes are made.
      const float mist = Fbm(x / w * 4, y / w * 6, 5, 71) * 0.06f;
      raster.At(x, y) = Add(Mix(Rgb(6, 8, 30), Rgb(60, 30, 80), t * t), Colour{mist, mist * 0.6f, mist * 1.4f});
    }
  }
  PaintStars(raster, 700);
  // A crescent moon: a bright disc with the sky's colour bitten out of it.
  FillDisc(raster, w * 0.85f, height * 0.16f, w * 0.04f, Rgb(250, 245, 210));
  // This smaller disc sits up and to the right of the first, leaving the lit crescent at the lower
  // left.
  FillDisc(raster, w * 0.87f, height * 0.14f, w * 0.036f, Rgb(8, 10, 34));
  PaintBurst(raster, w * 0.28f, height * 0.30f, w * 0.14f, Rgb(255, 200, 80), 72);
  PaintBurst(raster, w * 0.55f, height * 0.22f, w * 0.10f, Rgb(255, 110, 170), 73);
  PaintBurst(raster, w * 0.68f, height * 0.45f, w * 0.12f, Rgb(110, 230, 255), 74);
  PaintBurst(raster, w * 0.12f, height * 0.55f, w * 0.06f, Rgb(170, 255, 140), 75);
  PaintTown(raster);
  return raster;
}

}  // namespace dalvane::resources
