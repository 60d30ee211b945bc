// The three landscapes among the list pictures.
#include <algorithm>
#include <cmath>

#include "Scenes.h"

namespace dalvane::resources {
namespace {

constexpr float kPi = 3.14159265f;

// Sky from zenith to horizon with a warm glow around the sun.
void PaintSky(Raster& raster, int horizon, Colour zenith, Colour low, float sunX, float sunY, Colour glow) {
  const float w = static_cast<float>(raster.Width());
  for (int y = 0; y < horizon; ++y) {
    // The power keeps the zenith colour longer than a straight ramp: halfway down, t is 0.5 to the
    // 1.4, about 0.38.
    const float t = std::pow(static_cast<float>(y) / static_cast<float>(horizon), 1.4f);
    for (int x = 0; x < raster.Width(); ++x) {
      // Distance is a fraction of the width, so the glow looks alike at any picture size; a tenth
      // of the width away, exp(-0.7) leaves about half of it. The factor 1.3 makes the glow wider
      // than it is tall.
      const float distance = std::hypot(x - sunX, (y - sunY) * 1.3f) / w;
      raster.At(x, y) = Add(Mix(zenith, low, t), Scale(glow, std::exp(-distance * 7.0f)));
    }
  }
}

// Soft clouds: noise above a threshold, thinning toward the horizon.
void PaintClouds(Raster& raster, int bottom, Colour colour, float cover, std::uint32_t seed) {
  const float w = static_cast<float>(raster.Width());
  for (int y = 0; y < bottom; ++y) {
    const float fade = 1 - static_cast<float>(y) / static_cast<float>(bottom);
    for (int x = 0; x < raster.Width(); ++x) {
      // Both coordinates are divided by the width, so the noise keeps its proportions whatever the
      // height. The factors 3 and 9 stretch the clouds to three times as wide as they are tall.
      const float n = Fbm(x / w * 3.0f, y / w * 9.0f, 6, seed);
      raster.Blend(x, y, colour, SmoothStep(cover, cover + 0.25f, n) * fade * 0.9f);
    }
  }
}

// Height of a ridge line at column x, as a row.
int RidgeRow(float u, int height, float base, float amplitude, float frequency, std::uint32_t seed) {
  const float n = Fbm(u * frequency, 0.5f, 6, seed);
  // Gives 2n for positive noise and 1.2 times its size for negative, so it is never below zero and
  // the ridge never sinks under base. The crease at n = 0 makes sharp valleys. With base 0.50,
  // amplitude 0.30 and n = 0.5, peaks is 1 and the ridge lies at 0.20 of the height.
  const float peaks = std::abs(n) * 1.6f + n * 0.4f;
  return static_cast<int>((base - amplitude * peaks) * static_cast<float>(height));
}

void PaintMountains(Raster& raster, int horizon) {
  const int w = raster.Width();
  const int h = raster.Height();
  const Colour layers[] = {Rgb(120, 112, 150), Rgb(78, 74, 112), Rgb(42, 48, 70)};
  const Colour haze = Rgb(235, 160, 130);
  // Back to front, each range covering the one before down to the horizon. The base drops from
  // 0.50 to 0.60 of the height while the amplitude shrinks from 0.30 to 0.16, so the far peaks
  // stay visible above the near ones.
  for (int layer = 0; layer < 3; ++layer) {
    const float base = 0.50f + 0.05f * static_cast<float>(layer);
    const float amplitude = 0.30f - 0.07f * static_cast<float>(layer);
    const auto seed = 40u + static_cast<std::uint32_t>(layer);
    for (int x = 0; x < w; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(w);
      // A tall peak can come out above the top edge as a negative row, so it is held at 0.
      const int ridge = std::max(0, RidgeRow(u, h, base, amplitude, 2.5f + static_cast<float>(layer), seed));
      for (int y = ridge; y < horizon; ++y) {
        const float depth = static_cast<float>(y - ridge) / static_cast<float>(h);
        const float rock = Fbm(u * 40.0f, static_cast<float>(y) / static_cast<float>(w) * 40.0f, 4, seed + 9);
        Colour c = Scale(layers[layer], 1.0f + rock * 0.35f);
        // The snow's share falls from 0.8 at the ridge to 0.1 at a depth of 0.035, where the test
        // ends it before it could turn negative.
        if (layer == 0 && depth < 0.035f) c = Mix(c, Rgb(250, 236, 240), 0.8f - depth * 20.0f);  // snow caps
        // Haze starts at 0.25, 0.125 and 0 for the far, middle and near range, and thickens toward
        // the foot of each.
        raster.At(x, y) = Mix(c, haze, 0.25f * (2 - static_cast<float>(layer)) / 2 + depth * 0.3f);
      }
    }
  }
}

// Mirrors everything above the horizon into the water, with ripples.
void PaintLake(Raster& raster, int horizon) {
  const int w = raster.Width();
  const int h = raster.Height();
  const Colour water = Rgb(30, 50, 90);
  for (int y = horizon; y < h; ++y) {
    const float depth = static_cast<float>(y - horizon) / static_cast<float>(h - horizon);
    for (int x = 0; x < w; ++x) {
      const float ripple = Fbm(static_cast<float>(x) / w * 6.0f, static_cast<float>(y) / w * 90.0f, 3, 77);
      const int sx = std::clamp(x + static_cast<int>(ripple * 0.012f * w), 0, w - 1);
      // Row horizon mirrors row horizon - 1, and with a horizon of 640, row 700 takes row 580 - 1
      // = 579. The upper limit of horizon - 1 keeps a ripple from reading rows that are already
      // water.
      const int sy = std::clamp(2 * horizon - y - 1 + static_cast<int>(ripple * 0.004f * w), 0, horizon - 1);
      // Long horizontal streaks tell water from sky.
      const float streak = Fbm(static_cast<float>(x) / w * 1.5f, static_cast<float>(y) / w * 150.0f, 2, 78);
      raster.At(x, y) = Scale(Mix(raster.At(sx, sy), water, 0.35f + depth * 0.4f), 1 + streak * 0.25f);
    }
  }
}

}  // namespace

// Painted from back to front. PaintLake copies pixels from above the horizon, so the sky, clouds,
// sun and mountains must be finished before it, and the shore comes last because it covers the
// lowest water rows.
Raster MountainLake(int width, int height) {
  Raster raster(width, height);
  const int horizon = static_cast<int>(height * 0.64f);
  const float sunX = width * 0.68f;
  const float sunY = height * 0.36f;
  PaintSky(raster, horizon, Rgb(34, 52, 110), Rgb(250, 168, 120), sunX, sunY, Rgb(120, 70, 20));
  PaintClouds(raster, horizon, Rgb(255, 190, 200), 0.12f, 11);
  FillDisc(raster, sunX, sunY, width * 0.035f, Rgb(255, 238, 200));
  PaintMountains(raster, horizon);
  PaintLake(raster, horizon);
  // A dark shore with grass along the bottom edge.
  for (int x = 0; x < width; ++x) {
    const float u = static_cast<float>(x) / width;
    const int top = static_cast<int>(height * (0.93f + 0.03f * Fbm(u * 5, 2, 4, 90)));
    for (int y = std::max(top, 0); y < height; ++y) {
      raster.At(x, y) = Scale(Rgb(26, 44, 30), 1 + 0.5f * Fbm(u * 200, y * 0.3f, 2, 91));
    }
  }
  return raster;
}

Raster SpringHills(int width, int height) {
  Raster raster(width, height);
  const float w = static_cast<float>(width);
  // The sky fills the full height, so the hills can start at any row without leaving a gap above
  // them.
  PaintSky(raster, height, Rgb(70, 140, 220), Rgb(200, 228, 250), w * 0.2f, height * 0.1f, Rgb(60, 60, 30));
  PaintClouds(raster, static_cast<int>(height * 0.6f), Rgb(255, 255, 255), 0.05f, 21);
  const Colour greens[] = {Rgb(150, 190, 120), Rgb(100, 170, 80), Rgb(60, 140, 50), Rgb(40, 110, 35)};
  // Far hills first: each layer fills from its crest to the bottom edge, and the next one covers
  // all but a strip of it. The bases are 0.48, 0.60, 0.72 and 0.84 of the height.
  for (int layer = 0; layer < 4; ++layer) {
    const float base = 0.48f + 0.12f * static_cast<float>(layer);
    const float phase = 1.7f * static_cast<float>(layer);
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / w;
      // The phase shifts the sine and also picks another line through the noise, so the four
      // crests differ although they share seed 30.
      const float wave = std::sin(u * kPi * (1.5f + 0.4f * layer) + phase) * 0.05f + Fbm(u * 3, phase, 4, 30) * 0.06f;
      const int top = std::max(0, static_cast<int>((base + wave) * static_cast<float>(height)));
      for (int y = top; y < height; ++y) {
        // Furrows of fields running across the slope.
        const float furrow = std::sin((static_cast<float>(y - top) / w * 180.0f) + u * 9.0f) * 0.06f;
        const float grass = Fbm(u * 60, static_cast<float>(y) / w * 60, 3, 31 + static_cast<std::uint32_t>(layer));
        raster.At(x, y) = Scale(greens[layer], 1 + furrow + grass * 0.25f);
      }
    }
  }
  // Trees on the middle hills, flowers in the foreground.
  for (int i = 0; i < 9; ++i) {
    const float x = w * (0.08f + 0.1f * static_cast<float>(i) + 0.04f * Hash01(i, 1, 5));
    const float y = height * (0.62f + 0.08f * Hash01(i, 2, 5));
    const float size = w * (0.018f + 0.012f * Hash01(i, 3, 5));
    DrawLine(raster, x, y, x, y - size * 1.6f, size * 0.3f, Rgb(80, 55, 30));
    // Six discs, 60 degrees apart, form the crown. Its centre is 2.1 sizes above the foot and the
    // trunk ends at 1.6, so the discs overlap the trunk's top.
    for (int leaf = 0; leaf < 6; ++leaf) {
      const float angle = static_cast<float>(leaf) * kPi / 3;
      FillDisc(raster, x + std::cos(angle) * size * 0.6f, y - size * 2.1f + std::sin(angle) * size * 0.5f, size * 0.7f,
               Scale(Rgb(40, 100, 40), 0.8f + 0.4f * Hash01(i, leaf, 6)));
    }
  }
  const Colour petals[] = {Rgb(250, 240, 90), Rgb(250, 250, 250), Rgb(240, 120, 160), Rgb(170, 120, 230)};
  for (std::uint32_t i = 0; i < 2500; ++i) {
    const float x = Hash01(i, 10, 7) * w;
    // The square root crowds the flowers toward the bottom edge: a hash of 0.25 becomes 0.5 and
    // lands at 0.89 of the height, so for evenly spread hashes only a quarter lie above that row.
    const float y = height * (0.78f + 0.22f * std::sqrt(Hash01(i, 11, 7)));
    FillDisc(raster, x, y, w * 0.0025f * (0.6f + y / height), petals[i % 4], 0.9f);
  }
  return raster;
}

Raster SeaSunset(int width, int height) {
  Raster raster(width, height);
  const float w = static_cast<float>(width);
  const int horizon = static_cast<int>(height * 0.56f);
  const float sunX = w * 0.5f;
  PaintSky(raster, horizon, Rgb(60, 40, 110), Rgb(255, 150, 70), sunX, static_cast<float>(horizon), Rgb(140, 80, 10));
  PaintClouds(raster, horizon, Rgb(200, 90, 120), 0.18f, 51);
  // Centred on the horizon, so the sea painted later covers the lower half and leaves a setting
  // sun.
  FillDisc(raster, sunX, static_cast<float>(horizon), w * 0.09f, Rgb(255, 210, 120));
  // A low island on the left of the horizon.
  for (int x = 0; x < width / 3; ++x) {
    const float u = static_cast<float>(x) / w;
    // Over the left third, u * 3 goes from 0 to 1, so the sine makes a single hump with its top at
    // a sixth of the width. Where the noise turns the sum negative, the loop below starts under
    // the horizon and draws nothing.
    const float hump = std::sin(u * 3 * kPi) * 0.035f + Fbm(u * 20, 1, 3, 52) * 0.01f;
    for (int y = static_cast<int>(horizon - hump * height); y < horizon; ++y) raster.At(x, y) = Rgb(50, 30, 60);
  }
  for (int y = horizon; y < height; ++y) {
    const float depth = static_cast<float>(y - horizon) / static_cast<float>(height - horizon);
    const Colour sea = Mix(Rgb(150, 80, 110), Rgb(20, 20, 70), std::sqrt(depth));
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / w;
      // Dividing by depth makes the waves coarser toward the viewer: the factor on u falls from 40
      // at the horizon to about 3.6 at the bottom. The added 0.1 and 0.2 prevent a division by
      // zero in the first row.
      const float wave = Fbm(u * 4 / (0.1f + depth), static_cast<float>(y) / w * 70.0f / (0.2f + depth), 4, 53);
      Colour c = Scale(sea, 1 + wave * 0.5f);
      // The sun's path: glints that widen toward the viewer.
      const float across = std::abs(x - sunX) / (w * (0.06f + 0.25f * depth));
      // across reaches 1 at 0.06 of the width from the sun's column on the horizon, and near the
      // bottom at about 0.31; there exp(-1) leaves 0.37 of the glint.
      const float glint = SmoothStep(0.05f, 0.3f, wave) * std::exp(-across * across);
      raster.At(x, y) = Mix(c, Rgb(255, 200, 110), Clamp01(glint * 1.5f));
    }
  }
  // Seven small V shapes, each of two strokes meeting at x, y. The outer ends rise by 0.4 and 0.5
  // of the span, so the two sides are not quite alike.
  for (int i = 0; i < 7; ++i) {
    const float x = w * (0.25f + 0.06f * static_cast<float>(i) + 0.03f * Hash01(i, 1, 54));
    const float y = height * (0.18f + 0.12f * Hash01(i, 2, 54));
    const float span = w * (0.012f + 0.008f * Hash01(i, 3, 54));
    DrawLine(raster, x - span, y - span * 0.4f, x, y, w * 0.0025f, Rgb(40, 20, 40));
    DrawLine(raster, x, y, x + span, y - span * 0.5f, w * 0.0025f, Rgb(40, 20, 40));
  }
  return raster;
}

}  // namespace dalvane::resources
