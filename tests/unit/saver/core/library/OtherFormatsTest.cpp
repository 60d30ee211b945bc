// PNG and WebP, on the platforms that read them: files made here with the
// libraries' own encoders.
#include <gtest/gtest.h>
#include <png.h>
#include <webp/encode.h>

#include "tests/unit/saver/core/Fixtures.h"
#include "saver/core/library/Photo.h"

namespace dalvane::core {
namespace {

using test::Bytes;

Bytes EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

Bytes EncodeWebp(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::uint8_t* output = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
  Bytes out(output, output + size);
  WebPFree(output);
  return out;
}

TEST(DecodePhoto, ReadsPngAndWebpWithTransparencyOverBlack) {
  // Left half opaque orange, right half half-transparent white.
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 8 * 4; ++i) {
    const bool left = i % 8 < 4;
    const std::vector<std::uint8_t> px = left ? std::vector<std::uint8_t>{255, 128, 0, 255}
                                              : std::vector<std::uint8_t>{255, 255, 255, 128};
    rgba.insert(rgba.end(), px.begin(), px.end());
  }
  for (const Bytes& file : {EncodePng(8, 4, rgba), EncodeWebp(8, 4, rgba)}) {
    const DecodedPhoto photo = DecodePhoto(file, {8, 4}, FitMode::Fit);
    ASSERT_EQ(photo.status, PhotoStatus::Ready);
    EXPECT_EQ(photo.upright.At(1, 1), MakePixel(255, 128, 0));
    EXPECT_LE(test::ChannelDistance(photo.upright.At(6, 1), MakePixel(128, 128, 128)), 1);
  }
}

}  // namespace
}  // namespace dalvane::core
