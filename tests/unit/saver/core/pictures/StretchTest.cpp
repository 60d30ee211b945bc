#include "saver/core/pictures/Stretch.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

struct ScreenCase {
  int width, height;
  int offset;
  fx::Rect rect;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << 'x' << c.height; }

class PictureRectangle : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PictureRectangle, KeepsAFourThirdsPictureAtTheFullWidth) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(VerticalOffset(c.width, c.height), c.offset);
  EXPECT_EQ(PictureRect(c.width, c.height), c.rect);
  // Whatever the screen, the rectangle is 4:3 to within the row lost to div.
  EXPECT_LE(std::abs(c.rect.Height() - c.width * 3 / 4), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PictureRectangle,
    ::testing::Values(ScreenCase{800, 600, 0, {0, 0, 800, 600}}, ScreenCase{640, 480, 0, {0, 0, 640, 480}},
                      ScreenCase{1024, 768, 0, {0, 0, 1024, 768}},
                      // 5:4: black bands of 32 rows above and below.
                      ScreenCase{1280, 1024, 32, {0, 32, 1280, 992}},
                      // 16:10 and 16:9: rows cut off at the top and the bottom, never squashed.
                      ScreenCase{1280, 800, -80, {0, -80, 1280, 880}},
                      ScreenCase{1920, 1080, -180, {0, -180, 1920, 1260}},
                      ScreenCase{1366, 768, -128, {0, -128, 1366, 896}},
                      // Two 1024 x 768 monitors side by side seen as one screen: still a rectangle.
                      ScreenCase{2048, 768, -384, {0, -384, 2048, 1152}},
                      // Trunc(1023 * 0.75) = 767, then (768 - 767) div 2 rounds toward zero.
                      ScreenCase{1023, 768, 0, {0, 0, 1023, 768}},
                      ScreenCase{1021, 768, 1, {0, 1, 1021, 767}}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

TEST(PictureRectIn, IsThePictureRectangleOfTheAreaMovedToItsPlace) {
  EXPECT_EQ(PictureRectIn({1024, 0, 2304, 1024}), (fx::Rect{1024, 32, 2304, 992}));
  EXPECT_EQ(PictureRectIn({-1280, -100, 0, 700}), (fx::Rect{-1280, -180, 0, 780}));
  EXPECT_EQ(PictureRectIn({0, 0, 1024, 768}), (fx::Rect{0, 0, 1024, 768}));
}

// A picture whose every pixel names its own position: 0x00XXYY.
Image Coordinates(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.Row(y)[x] = static_cast<Pixel>((x << 8) | y);
  }
  return image;
}

constexpr Pixel kUntouched = 0x00ABCDEF;

TEST(StretchInto, DoublingRepeatsEachPixelTwice) {
  Image frame(4, 4, kUntouched);
  StretchInto(frame, Coordinates(2, 2), {0, 0, 4, 4});
  const Pixel expected[4][4] = {{0x000, 0x000, 0x100, 0x100},
                                {0x000, 0x000, 0x100, 0x100},
                                {0x001, 0x001, 0x101, 0x101},
                                {0x001, 0x001, 0x101, 0x101}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.At(x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(StretchInto, ShrinkingReachesBothEdgesOfThePicture) {
  Image frame(3, 2, kUntouched);
  StretchInto(frame, Coordinates(9, 8), {0, 0, 3, 2});
  // Destination pixel centres fall on source columns 1, 4, 7 and rows 2, 6.
  EXPECT_EQ(frame.At(0, 0), 0x0102u);
  EXPECT_EQ(frame.At(1, 0), 0x0402u);
  EXPECT_EQ(frame.At(2, 1), 0x0706u);
}

TEST(StretchInto, CutsOffWhatReachesBeyondTheFrame) {
  // Like 1280 x 800: the rectangle starts above the frame and ends below it.
  Image frame(4, 4, kUntouched);
  StretchInto(frame, Coordinates(4, 8), {0, -2, 4, 6});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.At(x, y), static_cast<Pixel>((x << 8) | (y + 2))) << x << "," << y;
  }
}

TEST(StretchInto, SameWidthCopiesRowsFromTheRightColumn) {
  // Rectangle as wide as the picture but starting left of the frame: the
  // visible part must begin at picture column 2, not 0.
  Image frame(4, 2, kUntouched);
  StretchInto(frame, Coordinates(6, 2), {-2, 0, 4, 2});
  for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.At(x, 1), static_cast<Pixel>(((x + 2) << 8) | 1)) << x;
}

TEST(StretchInto, LeavesTheFrameOutsideTheRectangleAlone) {
  Image frame(6, 6, kUntouched);
  StretchInto(frame, Coordinates(2, 2), {2, 1, 4, 5});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 1 && y < 5;
      if (inside) {
        EXPECT_EQ(frame.At(x, y), static_cast<Pixel>(((x - 2) << 8) | ((y - 1) / 2))) << x << "," << y;
      } else {
        EXPECT_EQ(frame.At(x, y), kUntouched) << x << "," << y;
      }
    }
  }
}

TEST(StretchInto, IgnoresEmptyInputsAndRectanglesOffTheFrame) {
  const fx::Rect nothingToDo[] = {{0, 0, 0, 4}, {3, 3, 1, 1}, {-10, 0, -1, 4}, {0, 4, 4, 9}, {4, 0, 8, 4}};
  for (const fx::Rect& rect : nothingToDo) {
    Image frame(4, 4, kUntouched);
    StretchInto(frame, Coordinates(2, 2), rect);
    EXPECT_EQ(frame.pixels, Image(4, 4, kUntouched).pixels) << rect.left << "," << rect.top;
  }
  Image frame(4, 4, kUntouched);
  StretchInto(frame, Image(), {0, 0, 4, 4});
  EXPECT_EQ(frame.pixels, Image(4, 4, kUntouched).pixels);
}

TEST(ComposeFrame, TallScreenGetsBlackBandsAboveAndBelow) {
  // 8 x 8: VerticalOffset (8 - 6) div 2 = 1, so rows 0 and 7 stay black.
  Image frame(8, 8, kUntouched);
  ComposeFrame(frame, Image(4, 4, 0x00FFFFFF));
  for (int y = 0; y < 8; ++y) {
    const Pixel expected = (y == 0 || y == 7) ? kBlack : 0x00FFFFFFu;
    EXPECT_EQ(frame.At(0, y), expected) << y;
    EXPECT_EQ(frame.At(7, y), expected) << y;
  }
}

}  // namespace
}  // namespace dalvane::core

namespace dalvane::core {
namespace {

TEST(ComposeFrame, EmptyPictureLeavesAnAllBlackFrame) {
  Image frame(8, 6, 0x00123456);
  ComposeFrame(frame, Image());
  EXPECT_EQ(frame.pixels, Image(8, 6, kBlack).pixels);
}

TEST(ComposeFrame, FlatScreenCutsThePictureTopAndBottom) {
  // 16 x 10: VerticalOffset (10 - 12) div 2 = -1, so rows 1..10 of a 12-row
  // picture (stretched 1:1) fill the frame and nothing is left black.
  Image frame(16, 10, kUntouched);
  Image picture(16, 12);
  for (int y = 0; y < 12; ++y) std::fill(picture.Row(y), picture.Row(y) + 16, static_cast<Pixel>(y));
  ComposeFrame(frame, picture);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(frame.At(3, y), static_cast<Pixel>(y + 1)) << y;
}

TEST(ComposeInto, EachAreaGetsItsOwnPictureRectangleAndNothingSpills) {
  // Two areas of one frame, side by side like two monitors: a tall 8 x 8 one
  // (black bands of one row) and a flat 16 x 10 one whose picture is cut top
  // and bottom at its own edges. A band of untouched pixels lies below.
  Image frame(24, 12, kUntouched);
  ComposeInto(frame, Image(4, 4, 0x00FFFFFF), {0, 0, 8, 8});
  Image flat(16, 12);
  for (int y = 0; y < 12; ++y) std::fill(flat.Row(y), flat.Row(y) + 16, static_cast<Pixel>(y));
  ComposeInto(frame, flat, {8, 1, 24, 11});
  for (int y = 0; y < 12; ++y) {
    const Pixel tall = y >= 8 ? kUntouched : (y == 0 || y == 7) ? kBlack : 0x00FFFFFFu;
    EXPECT_EQ(frame.At(0, y), tall) << y;
    EXPECT_EQ(frame.At(7, y), tall) << y;
    const Pixel cut = (y < 1 || y >= 11) ? kUntouched : static_cast<Pixel>(y - 1 + 1);
    EXPECT_EQ(frame.At(8, y), cut) << y;
    EXPECT_EQ(frame.At(23, y), cut) << y;
  }
}

TEST(ComposeInto, EmptyPictureBlackensOnlyItsArea) {
  Image frame(8, 6, kUntouched);
  ComposeInto(frame, Image(), {2, 1, 6, 4});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      EXPECT_EQ(frame.At(x, y), inside ? kBlack : kUntouched) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace dalvane::core
