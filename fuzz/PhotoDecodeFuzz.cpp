// The library's photo loader on arbitrary bytes: whatever the format its
// first bytes claim (PNG, WebP, HEIC, AVIF, JPEG), it must answer with an
// upright picture no larger than allowed, or a failure, and never crash,
// leak or hang. One target a format family, each with its own seeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "saver/core/library/Photo.h"
#include "saver/core/pictures/JpegDecode.h"

namespace {

using dalvane::core::FitMode;
using dalvane::fx::Size;

constexpr Size kAreas[] = {{1920, 1080}, {640, 480}, {160, 120}, {1, 1}};
constexpr FitMode kFits[] = {FitMode::Fit, FitMode::Fill, FitMode::Stretch};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dalvane::core;
  if (size < 1) return 0;
  // The first byte picks the screen and the fitting the picture is decoded for.
  const Size area = kAreas[data[0] % std::size(kAreas)];
  const FitMode fit = kFits[data[0] / std::size(kAreas) % std::size(kFits)];
  const DecodedPhoto photo = DecodePhoto(std::span(data + 1, size - 1), area, fit);
  if (photo.status != PhotoStatus::Ready) {
    if (!photo.upright.Empty()) std::abort();
    return 0;
  }
  const Image& image = photo.upright;
  const bool sane = image.width > 0 && image.height > 0 &&
                    image.pixels.size() == static_cast<std::size_t>(image.width) * image.height &&
                    static_cast<std::uint64_t>(image.width) * image.height <= kMaxDecodePixels &&
                    photo.tags.orientation >= 1 && photo.tags.orientation <= 8;
  if (!sane) std::abort();
  return 0;
}
