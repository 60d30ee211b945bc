// Pictures other than JPEG, through the platform's own libraries: PNG, WebP,
// HEIF and AVIF through Debian's libpng, libwebp and libheif on Linux; what
// the Windows Imaging Component has codecs for on Windows. CMake picks the
// platform's file.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "saver/core/library/Photo.h"
#include "saver/core/pictures/JpegDecode.h"

namespace dalvane::core {

// The file name endings the library takes as pictures, lower case.
std::span<const std::string_view> LibraryExtensions();

// Chooses the size to decode at for a picture stored at width x height that
// is still to be turned by `orientation` (1 when it needs no turning).
using TargetForSize = std::function<DecodeTarget(int width, int height, int orientation)>;

struct OtherFormatRequest {
  TargetForSize target;
  // Pictures of more pixels than this are refused before anything is
  // allocated for them; those decoded whole, with no scaling while decoding,
  // are held to kMaxDecodePixels too.
  std::uint64_t maxPixels = kMaxDecodePixels;
  // Checked as the decode goes; once set, the decode stops with Cancelled.
  const std::atomic<bool>* cancel = nullptr;
};

// The picture turned upright, no larger than the target needs. Transparent
// parts come out over black. Damaged for a damaged file, one too large, or a
// format this platform cannot read.
DecodedPhoto DecodeOtherFormat(std::span<const std::uint8_t> data, const OtherFormatRequest& request);

}  // namespace dalvane::core
