// The software view renderer.
#include "saver/core/motion/ViewRender.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

constexpr Pixel kGrey = MakePixel(100, 100, 100);

// Red climbs from 0 to 255 across and green does the same downwards, so in a photo this small a
// pixel names its own position: 37 columns put 7 or more levels between neighbours. A copy shifted
// by even one pixel then fails to match. The max keeps a side of one pixel from dividing by zero.
Image Gradient(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.Row(y)[x] = MakePixel(static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)),
                                  static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)), 77);
    }
  }
  return image;
}

TEST(ViewRender, TheWholePhotoAtItsOwnSizeIsAnExactCopy) {
  const Image photo = Gradient(37, 23);
  Image frame(50, 40, kGrey);
  // The place is 37 by 23, exactly the view's size, so no pixel may be mixed with a neighbour.
  DrawView(photo, {0, 0, 37, 23}, frame, {5, 6, 42, 29}, frame.Bounds());
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) ASSERT_EQ(frame.At(5 + x, 6 + y), photo.At(x, y)) << x << "," << y;
  }
  EXPECT_EQ(frame.At(4, 6), kGrey) << "nothing outside the place";
  // Right and bottom edges are exclusive: column 42 is the first past the place, on its last row,
  // 28.
  EXPECT_EQ(frame.At(42, 28), kGrey);
}

TEST(ViewRender, EnlargingInterpolatesBetweenNeighbours) {
  Image photo(2, 1);
  photo.Row(0)[0] = MakePixel(0, 0, 0);
  photo.Row(0)[1] = MakePixel(200, 100, 50);
  Image frame(8, 1);
  DrawView(photo, {0, 0, 2, 1}, frame, {0, 0, 8, 1}, frame.Bounds());
  // The outer quarter of each side repeats its edge pixel; between them the red climbs.
  EXPECT_EQ(frame.At(0, 0), photo.At(0, 0));
  EXPECT_EQ(frame.At(7, 0), photo.At(1, 0));
  for (int x = 1; x < 8; ++x) EXPECT_GE(RedOf(frame.At(x, 0)), RedOf(frame.At(x - 1, 0))) << x;
  // Pixel centres on pixel centres: the centre of pixel 4 (4.5 of 8) lies at
  // 1.125 of 2, 0.625 past the first source pixel's centre: 0.625 of 200.
  EXPECT_NEAR(RedOf(frame.At(4, 0)), 125, 1);
}

TEST(ViewRender, OpacityLaysTheViewOverWhatIsThereAndTheClipHoldsIt) {
  const Image photo(4, 4, MakePixel(200, 0, 100));
  Image frame(10, 10, MakePixel(0, 200, 100));
  // The clip holds columns 2 to 5, so columns 1 and 6 below are its nearest outside neighbours.
  DrawView(photo, {0, 0, 4, 4}, frame, {0, 0, 10, 10}, {2, 2, 6, 6}, kOpaqueAlpha / 2);
  const Pixel half = frame.At(3, 3);
  EXPECT_NEAR(RedOf(half), 100, 1);
  EXPECT_NEAR(GreenOf(half), 100, 1);
  // Both layers hold blue 100, so mixing them must give exactly 100 whatever the opacity, while
  // red and green may round by one.
  EXPECT_EQ(BlueOf(half), 100);
  EXPECT_EQ(half & kOpaque, kOpaque);
  EXPECT_EQ(frame.At(1, 3), MakePixel(0, 200, 100)) << "outside the clip";
  EXPECT_EQ(frame.At(6, 3), MakePixel(0, 200, 100));
  Image untouched(10, 10, kGrey);
  DrawView(photo, {0, 0, 4, 4}, untouched, {0, 0, 10, 10}, untouched.Bounds(), 0);
  EXPECT_EQ(untouched.At(5, 5), kGrey) << "no opacity, nothing drawn";
}

TEST(ViewRender, DegenerateShapesDrawSafely) {
  Image frame(6, 6, kGrey);
  DrawView(Image(1, 1, MakePixel(9, 9, 9)), {0, 0, 1, 1}, frame, {0, 0, 6, 6}, frame.Bounds());
  EXPECT_EQ(frame.At(5, 5), MakePixel(9, 9, 9));
  DrawView(Image(), {0, 0, 1, 1}, frame, {0, 0, 6, 6}, frame.Bounds());
  // Only 6 of the place's 120 columns and rows lie in the frame, so drawing must start part-way
  // into the photo.
  DrawView(Gradient(5, 5), {0, 0, 5, 5}, frame, {-20, -20, 100, 100}, frame.Bounds());  // a place past the frame
  DrawView(Gradient(5, 5), {0, 0, 0, 5}, frame, {0, 0, 6, 6}, frame.Bounds());          // an empty view
  // What lies here now depends on the calls above, so only the opaque bits are checked, not a
  // colour.
  EXPECT_EQ(frame.At(0, 0) & kOpaque, kOpaque);
}

}  // namespace
}  // namespace dalvane::core
