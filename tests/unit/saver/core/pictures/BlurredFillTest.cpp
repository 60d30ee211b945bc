// The blurred bars beside a fitted photo: the small copy's size, colour and
// blur, and where the bars are drawn.
#include "saver/core/pictures/BlurredFill.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dalvane::core {
namespace {

constexpr Pixel kRed = MakePixel(200, 0, 0);
constexpr Pixel kBlue = MakePixel(0, 0, 200);
constexpr Pixel kUntouched = MakePixel(1, 2, 3);

// The brightness counts in 256ths and the fraction is dropped. Tests compare with this value
// exactly, so the copy must round the same way.
constexpr std::uint8_t Darkened(std::uint8_t value) { return static_cast<std::uint8_t>(value * kBlurBrightness >> 8); }

// Red on the left, blue on the right.
Image Halves(int width, int height) {
  // With an odd width the extra column is blue, since width / 2 rounds down.
  Image photo(width, height, kRed);
  for (int y = 0; y < height; ++y) std::fill(photo.Row(y) + width / 2, photo.Row(y) + width, kBlue);
  return photo;
}

TEST(BlurredFill, TheSmallCopyIsTheTargetsShapeReducedRoundingUp) {
  struct Case {
    fx::Size target, copy;
  };
  // Each side is divided by eight: 1366 / 8 = 170.75 becomes 171, and 3 by 2 still gives one whole
  // pixel rather than an empty image.
  const Case cases[] = {{{1920, 1080}, {240, 135}}, {{1366, 768}, {171, 96}}, {{3, 2}, {1, 1}}, {{960, 1080}, {120, 135}}};
  for (const Case& c : cases) {
    const Image copy = SmallBlurredCopy(Halves(400, 300), c.target);
    EXPECT_EQ(copy.width, c.copy.width) << c.target.width;
    EXPECT_EQ(copy.height, c.copy.height) << c.target.width;
  }
}

TEST(BlurredFill, AnEvenPhotoGivesItsOwnColourDarkened) {
  // Averaging equal pixels must return the same colour, at the borders too, so every pixel is
  // compared exactly. Darkness mixed in from beyond the edge would show here.
  const Image copy = SmallBlurredCopy(Image(300, 400, MakePixel(240, 120, 60)), {1920, 1080});
  for (const Pixel p : copy.pixels) {
    ASSERT_EQ(p, MakePixel(Darkened(240), Darkened(120), Darkened(60)));
  }
}

// Across the line between the halves the colours run into each other
// smoothly: no step, nothing brighter than the photo.
TEST(BlurredFill, TheLineBetweenTwoColoursIsBlurred) {
  // Photo and target are both 16:9, so nothing is cropped and the line between the halves falls at
  // column 120 of the copy's 240.
  const Image copy = SmallBlurredCopy(Halves(1600, 900), {1920, 1080});
  const Pixel* row = copy.Row(copy.height / 2);
  EXPECT_EQ(row[0], MakePixel(Darkened(200), 0, 0));
  EXPECT_EQ(row[copy.width - 1], MakePixel(0, 0, Darkened(200)));
  // This pixel lies just right of the line, so it is not a perfect half-and-half mix; the
  // tolerance of 12 allows for that.
  const Pixel middle = row[copy.width / 2];
  EXPECT_NEAR(RedOf(middle), Darkened(100), 12);
  EXPECT_NEAR(BlueOf(middle), Darkened(100), 12);
  int steps = 0;
  for (int x = 1; x < copy.width; ++x) {
    EXPECT_LE(RedOf(row[x]), RedOf(row[x - 1])) << x;
    EXPECT_LE(RedOf(row[x]), Darkened(200));
    const int step = std::abs(RedOf(row[x]) - RedOf(row[x - 1]));
    EXPECT_LE(step, Darkened(200) / 8) << "an eighth of the change at most from one pixel to the next, at " << x;
    // Only columns where red really changes count, so the flat stretches at both ends add nothing.
    if (step > 0) ++steps;
  }
  EXPECT_GT(steps, 10) << "the change is spread over many pixels";
}

// The copy shows the photo as Fill would: a tall photo's middle on a wide target.
TEST(BlurredFill, TheCopyCoversTheTargetWithThePhotosMiddle) {
  Image photo(100, 400, kRed);
  for (int y = 150; y < 250; ++y) std::fill(photo.Row(y), photo.Row(y) + 100, kBlue);
  // The target is 4:1, so a photo 100 wide shows 25 rows, about 187 to 212. Blue fills rows 150 to
  // 249, leaving some 37 rows on each side before red could blur in.
  const Image copy = SmallBlurredCopy(photo, {1600, 400});  // the photo's middle quarter shows
  for (const Pixel p : copy.pixels) ASSERT_GT(BlueOf(p), RedOf(p));
}

TEST(BlurredFill, BarsAreDrawnAroundThePhotoAndWithinTheClip) {
  struct Case {
    const char* name;
    fx::Rect target, place, clip;
  };
  const Case cases[] = {
      {"beside", {0, 0, 64, 36}, {16, 0, 48, 36}, {0, 0, 64, 36}},
      {"above and below", {0, 0, 64, 36}, {0, 6, 64, 30}, {0, 0, 64, 36}},
      {"a half of a pair", {32, 0, 64, 36}, {36, 0, 60, 36}, {0, 0, 64, 36}},
      {"all round", {0, 0, 64, 36}, {10, 5, 50, 30}, {0, 0, 64, 36}},
      {"clipped", {0, 0, 64, 36}, {16, 0, 48, 36}, {0, 0, 40, 20}},
      {"a target past the frame", {-8, 0, 72, 36}, {16, 0, 48, 36}, {0, 0, 64, 36}},
  };
  // Grey has three equal channels and kUntouched does not, so a drawn pixel can't be mistaken for
  // an untouched one, however much it is darkened. One copy serves all the cases because only
  // where the bars fall is checked, not their colours.
  const Image small = SmallBlurredCopy(Image(10, 10, MakePixel(240, 240, 240)), {64, 36});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image frame(64, 36, kUntouched);
    DrawBlurredBars(small, frame, c.target, c.place, c.clip);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const fx::Point at{x, y};
        // The check works both ways: a bar pixel must change and any other must not. In the
        // clipped case the left bar is columns 0 to 15 of rows 0 to 19, and the right one,
        // starting at column 48, lies wholly beyond the clip at 40.
        const bool bar = fx::Contains(c.target, at) && !fx::Contains(c.place, at) && fx::Contains(c.clip, at);
        ASSERT_EQ(frame.At(x, y) == kUntouched, !bar) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace dalvane::core
