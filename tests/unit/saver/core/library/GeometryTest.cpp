// The pure geometry of the library: orientation, fitting and resampling.
#include <gtest/gtest.h>

#include "saver/core/pictures/Fitting.h"
#include "saver/core/pictures/Resample.h"
#include "saver/core/library/Orientation.h"

namespace dalvane::core {
namespace {

constexpr Pixel A = MakePixel(255, 0, 0), B = MakePixel(0, 255, 0), C = MakePixel(0, 0, 255),
                D = MakePixel(255, 255, 255);

Image Picture(int width, int height, PixelBuffer pixels) {
  Image image(width, height);
  image.pixels = std::move(pixels);
  return image;
}

TEST(Orient, EachOrientationOfATwoByTwoPicture) {
  // The stored picture reads A B / C D; each row is what the eye should see.
  const PixelBuffer expected[9] = {
      {}, {A, B, C, D}, {B, A, D, C}, {D, C, B, A}, {C, D, A, B},
      {A, C, B, D}, {C, A, D, B}, {D, B, C, A}, {B, D, A, C},
  };
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const Image upright = Orient(Picture(2, 2, {A, B, C, D}), orientation);
    EXPECT_EQ(upright.pixels, expected[orientation]) << "orientation " << orientation;
  }
}

TEST(Orient, QuarterTurnsSwapTheSides) {
  const Image stored = Picture(3, 1, {A, B, C});
  EXPECT_EQ(Orient(stored, 6).pixels, (PixelBuffer{A, B, C}));
  EXPECT_EQ(Orient(stored, 6).width, 1);
  EXPECT_EQ(Orient(stored, 8).pixels, (PixelBuffer{C, B, A}));
  EXPECT_EQ(Orient(stored, 8).height, 3);
  EXPECT_EQ(Orient(stored, 0).pixels, stored.pixels) << "out of range: as stored";
  EXPECT_EQ(Orient(stored, 9).pixels, stored.pixels);
}

struct FitCase {
  fx::Size picture;
  fx::Rect target;
  FitMode mode;
  fx::Rect expected;
};

TEST(FitRect, PlacesThePictureForEachMode) {
  const fx::Rect screen{0, 0, 1920, 1080};
  const fx::Rect monitor{1920, 0, 3200, 1024};  // a second monitor, 1280 x 1024, right of the first
  const FitCase cases[] = {
      {{4000, 3000}, screen, FitMode::Fit, {240, 0, 1680, 1080}},       // bars left and right
      {{3000, 4000}, screen, FitMode::Fit, {555, 0, 1365, 1080}},       // portrait: narrow
      {{6000, 1000}, screen, FitMode::Fit, {0, 380, 1920, 700}},        // panorama: bars above and below
      {{1920, 1080}, screen, FitMode::Fit, {0, 0, 1920, 1080}},         // exact
      {{4000, 3000}, screen, FitMode::Fill, {0, -180, 1920, 1260}},     // top and bottom cut
      {{3000, 4000}, screen, FitMode::Fill, {0, -740, 1920, 1820}},
      {{4000, 3000}, screen, FitMode::Stretch, {0, -180, 1920, 1260}},  // the Lite rectangle, whatever the picture
      {{3000, 4000}, screen, FitMode::Stretch, {0, -180, 1920, 1260}},
      {{640, 480}, monitor, FitMode::Fit, {1920, 32, 3200, 992}},       // within its own monitor
      {{640, 480}, monitor, FitMode::Fill, {1878, 0, 3243, 1024}},
      {{640, 480}, monitor, FitMode::Stretch, {1920, 32, 3200, 992}},
      {{10000, 1}, screen, FitMode::Fit, {0, 539, 1920, 540}},          // never thinner than a pixel
      // Filled, a picture a pixel wide would be 10^11 long: it is cut to
      // 2^28, centred, rather than wrap round in int.
      {{1, 200'000'000}, screen, FitMode::Fill, {0, 540 - (1 << 27), 1920, 540 + (1 << 27)}},
      {{200'000'000, 1}, screen, FitMode::Fill, {960 - (1 << 27), 0, 960 + (1 << 27), 1080}},
  };
  for (const FitCase& c : cases) {
    const fx::Rect got = FitRect(c.picture, c.target, c.mode);
    EXPECT_EQ(got, c.expected) << c.picture.width << "x" << c.picture.height << " mode " << static_cast<int>(c.mode)
                               << ": got " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

TEST(ResampleInto, KeepsFlatColourExactAndAveragesFineDetail) {
  Image flat(300, 200, MakePixel(10, 200, 77));
  Image out(97, 61, kBlack);
  ASSERT_TRUE(ResampleInto(out, flat, {0, 0, 97, 61}, {0, 0, 97, 61}));
  for (const Pixel p : out.pixels) ASSERT_EQ(p, MakePixel(10, 200, 77));

  // One-pixel stripes shrunk by three: a nearest-pixel pick would give
  // black or white columns; the filter gives their average.
  Image stripes(300, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 300; ++x) stripes.Row(y)[x] = x % 2 ? MakePixel(255, 255, 255) : kBlack;
  }
  Image small(100, 10, kBlack);
  ASSERT_TRUE(ResampleInto(small, stripes, {0, 0, 100, 10}, {0, 0, 100, 10}));
  for (int x = 1; x < 99; ++x) EXPECT_NEAR(RedOf(small.At(x, 5)), 128, 40) << "column " << x;
}

TEST(ResampleInto, EnlargesSmoothlyAndWritesOnlyInsideTheClip) {
  const Image ramp = Picture(2, 1, {kBlack, MakePixel(200, 200, 200)});
  Image out(12, 3, MakePixel(1, 2, 3));
  ASSERT_TRUE(ResampleInto(out, ramp, {-4, 0, 16, 2}, {0, 0, 10, 3}));
  int previous = -1;
  for (int x = 0; x < 10; ++x) {
    EXPECT_GE(RedOf(out.At(x, 0)), previous) << "a smooth ramp, not two blocks";
    previous = RedOf(out.At(x, 0));
  }
  EXPECT_GT(previous, RedOf(out.At(0, 0)));
  EXPECT_EQ(out.At(10, 0), MakePixel(1, 2, 3)) << "outside the clip";
  EXPECT_EQ(out.At(3, 2), MakePixel(1, 2, 3)) << "outside dst";
}

TEST(ResampleInto, StopsWhenCancelled) {
  const std::atomic<bool> cancel{true};
  Image out(10, 10, kBlack);
  EXPECT_FALSE(ResampleInto(out, Image(20, 20, D), {0, 0, 10, 10}, {0, 0, 10, 10}, &cancel));
}

}  // namespace
}  // namespace dalvane::core
