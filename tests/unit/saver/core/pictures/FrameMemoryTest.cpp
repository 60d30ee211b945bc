// Pixel vectors of every size hold what is written into them, whichever way
// their memory comes.
#include <gtest/gtest.h>

#include <vector>

#include "common/FrameMemory.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {
namespace {
using common::kHugePageBytes;

// Sizes in pixels on both sides of the point where blocks leave the heap,
// and frames of common screens.
const std::size_t kPixelCounts[] = {
    1, kHugePageBytes / sizeof(Pixel) - 1, kHugePageBytes / sizeof(Pixel), kHugePageBytes / sizeof(Pixel) + 1,
    1024 * 768, 1920 * 1080, 3840 * 2160,
};

Pixel PatternAt(std::size_t i) { return static_cast<Pixel>(i * 2654435761u); }

TEST(FrameAllocator, EveryPixelHoldsWhatWasWritten) {
  for (const std::size_t count : kPixelCounts) {
    PixelBuffer pixels(count);
    for (std::size_t i = 0; i < count; ++i) pixels[i] = PatternAt(i);
    const PixelBuffer copy = pixels;  // a second block of the same size
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < count; ++i) wrong += copy[i] != PatternAt(i);
    EXPECT_EQ(wrong, 0u) << count << " pixels";
  }
}

TEST(FrameAllocator, ImageStartsFilledAndGrowsAcrossTheBoundary) {
  Image frame(1920, 1080, kBlack);
  EXPECT_EQ(frame.At(1919, 1079), kBlack);
  // Growing from a heap block into a mapped one, and back by shrinking.
  PixelBuffer pixels(16, kBlack);
  pixels.resize(kHugePageBytes, MakePixel(1, 2, 3));
  pixels.resize(8);
  pixels.shrink_to_fit();
  ASSERT_EQ(pixels.size(), 8u);
  EXPECT_EQ(pixels.back(), kBlack);
}

}  // namespace
}  // namespace dalvane::core
