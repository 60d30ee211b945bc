// Frame blocks in the sanitized build: the sanitizer sees a read past a
// frame and one through a frame that was given back, even when the next
// frame of the same size follows at once (a mapping of its own would get
// the same address again and the stale read would find the new frame).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/FrameMemory.h"

namespace dalvane::common {
namespace {

using Pixels = std::vector<std::uint32_t, FrameAllocator<std::uint32_t>>;
constexpr std::size_t kFramePixels = std::size_t{1920} * 1080;

TEST(FrameBlockDeathTest, ReadingPastTheFrameIsReported) {
  const std::size_t bytes = kFramePixels * 4;
  auto* block = static_cast<volatile char*>(AllocateFrameBlock(bytes));
  EXPECT_DEATH(block[bytes], "heap-buffer-overflow");
  FreeFrameBlock(const_cast<char*>(block), bytes);
}

TEST(FrameBlockDeathTest, ReadingAFrameAfterItWasGivenBackIsReported) {
  EXPECT_DEATH(
      {
        auto frame = std::make_unique<Pixels>(kFramePixels, 1u);
        const volatile std::uint32_t* stale = frame->data();
        frame.reset();
        const Pixels next(kFramePixels, 2u);
        [[maybe_unused]] const std::uint32_t seen = stale[kFramePixels / 2];
      },
      "heap-use-after-free");
}

}  // namespace
}  // namespace dalvane::common
