// pixman's views of a moving photo follow the portable renderer's rule: the
// same pixels within a step of rounding, for views of every kind.
#include "saver/posix/PixmanViews.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "saver/core/motion/ViewRender.h"

namespace dalvane::posix {
namespace {

using core::Image;
using core::MakePixel;

Image Texture(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.Row(y)[x] = MakePixel(static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF),
                                  static_cast<std::uint8_t>((x * 5 + y * 29) & 0xFF), static_cast<std::uint8_t>(x ^ y));
    }
  }
  return image;
}

int LargestDifference(const Image& a, const Image& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16, 24}) {
      largest = std::max(largest, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                           static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
    }
  }
  return largest;
}

TEST(PixmanViews, DrawTheSamePixelsAsThePortableRenderer) {
  struct Case {
    const char* name;
    core::ViewRect view;
    fx::Rect place;
    fx::Rect clip;
    int alpha;
  };
  const Case cases[] = {
      {"the whole photo, its own size", {0, 0, 74, 55}, {0, 0, 74, 55}, {0, 0, 80, 60}, core::kOpaqueAlpha},
      {"a zoomed view at fractions", {3.25, 2.5, 64.4, 48.3}, {5, 4, 69, 52}, {0, 0, 80, 60}, core::kOpaqueAlpha},
      {"a view shrunk a little", {0, 0, 74, 55}, {8, 6, 72, 54}, {0, 0, 80, 60}, core::kOpaqueAlpha},
      {"held to a clip", {1.5, 1.5, 60, 45}, {0, 0, 80, 60}, {10, 10, 40, 30}, core::kOpaqueAlpha},
      {"half faded in", {2, 3, 64, 48}, {4, 4, 68, 52}, {0, 0, 80, 60}, core::kOpaqueAlpha / 2},
      {"a place past the frame", {0, 0, 74, 55}, {-10, -10, 70, 50}, {0, 0, 80, 60}, core::kOpaqueAlpha},
  };
  const Image photo = Texture(74, 55);
  for (const Case& c : cases) {
    Image portable(80, 60, MakePixel(20, 200, 60));
    Image pixman = portable;
    core::DrawView(photo, c.view, portable, c.place, c.clip, c.alpha);
    DrawViewWithPixman(photo, c.view, pixman, c.place, c.clip, c.alpha);
    // pixman weighs neighbours in 128ths, the portable renderer in 256ths:
    // across the texture's sharpest steps that rounds a few levels apart.
    // A view placed half a pixel off would differ by tens.
    EXPECT_LE(LargestDifference(portable, pixman), 4) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::posix
