// The JPEG decode wrapper on arbitrary bytes, at several target sizes: it
// must answer with a picture or an error, never crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "saver/core/pictures/JpegDecode.h"

namespace {

constexpr dalvane::core::DecodeTarget kTargets[] = {{0, 0}, {1024, 768}, {640, 480}, {160, 120}, {1, 1}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dalvane::core;
  if (size < 1) return 0;
  // The first byte picks the screen the picture is decoded for.
  const DecodeTarget target = kTargets[data[0] % std::size(kTargets)];
  const DecodeResult result = DecodeJpeg(std::span(data + 1, size - 1), target);
  if (!result) return 0;
  const Image& image = result.image;
  const bool sane = image.width > 0 && image.height > 0 &&
                    image.pixels.size() == static_cast<std::size_t>(image.width) * image.height &&
                    static_cast<std::uint64_t>(image.width) * image.height <= kMaxDecodePixels;
  if (!sane) std::abort();
  return 0;
}
