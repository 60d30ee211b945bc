// The 256-colour palette and error-diffusion mapping onto it.
#include <algorithm>
#include <cmath>

#include "SmallImages.h"

namespace dalvane::resources {
namespace {

constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 7;
constexpr int kBlueLevels = 6;
constexpr int kCubeSize = kRedLevels * kGreenLevels * kBlueLevels;  // 252

// Rounds to the nearest level: 0.5 on 6 levels is 2.5, which becomes 3. The clamp is needed
// because diffused error can push a channel below 0 or above 1.
int Level(float value, int levels) {
  return std::clamp(static_cast<int>(std::lround(value * static_cast<float>(levels - 1))), 0, levels - 1);
}

// Spreads the levels evenly over 0..255, so both ends are exact; level 2 of 6 gives 102.
std::uint8_t LevelValue(int level, int levels) {
  return static_cast<std::uint8_t>(std::lround(255.0 * level / (levels - 1)));
}

}  // namespace

// Blue changes fastest, then green, then red. Quantise computes indices from this order without
// searching, so the two must change together.
std::vector<std::uint32_t> StandardPalette() {
  std::vector<std::uint32_t> palette;
  for (int r = 0; r < kRedLevels; ++r) {
    for (int g = 0; g < kGreenLevels; ++g) {
      for (int b = 0; b < kBlueLevels; ++b) {
        palette.push_back(std::uint32_t{LevelValue(r, kRedLevels)} << 16 |
                          std::uint32_t{LevelValue(g, kGreenLevels)} << 8 | LevelValue(b, kBlueLevels));
      }
    }
  }
  for (std::uint32_t grey : {32u, 96u, 160u, 224u}) palette.push_back(grey << 16 | grey << 8 | grey);
  return palette;
}

IndexedPicture Quantise(const Raster& raster) {
  IndexedPicture picture{raster.Width(), raster.Height(), StandardPalette(), {}, -1};
  picture.indices.resize(static_cast<std::size_t>(raster.Width() * raster.Height()));
  Raster work = raster;
  // Error that would leave the picture at the sides or bottom is dropped. A negative y needs no
  // test, since error goes only to the current row or the next.
  const auto spread = [&](int x, int y, Colour error, float share) {
    if (x < 0 || x >= work.Width() || y >= work.Height()) return;
    work.At(x, y) = Add(work.At(x, y), Scale(error, share));
  };
  for (int y = 0; y < work.Height(); ++y) {
    for (int x = 0; x < work.Width(); ++x) {
      const Colour want = work.At(x, y);
      const int r = Level(want.r, kRedLevels);
      const int g = Level(want.g, kGreenLevels);
      const int b = Level(want.b, kBlueLevels);
      // Position in the cube: levels 5, 0, 5 give (5 * 7 + 0) * 6 + 5 = 215. The result stays
      // below 252, so the four greys are not used here.
      const int index = (r * kGreenLevels + g) * kBlueLevels + b;
      static_assert(kCubeSize <= 256);
      picture.indices[static_cast<std::size_t>(y * work.Width() + x)] = static_cast<std::uint8_t>(index);
      const Colour got = Rgb(LevelValue(r, kRedLevels), LevelValue(g, kGreenLevels), LevelValue(b, kBlueLevels));
      const Colour error{want.r - got.r, want.g - got.g, want.b - got.b};
      // The four shares add up to 1 and go only to pixels not yet visited, so an index already
      // written never needs changing.
      spread(x + 1, y, error, 7.0f / 16);
      spread(x - 1, y + 1, error, 3.0f / 16);
      spread(x, y + 1, error, 5.0f / 16);
      spread(x + 1, y + 1, error, 1.0f / 16);
    }
  }
  return picture;
}

}  // namespace dalvane::resources
