// Pictures other than JPEG, where the platform has their libraries (PNG and
// WebP through Debian's libpng and libwebp on Linux; none on Windows).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "saver/core/pictures/Image.h"
#include "saver/core/pictures/JpegDecode.h"

namespace dalvane::core {

// The file name endings the library takes as pictures, lower case.
std::span<const std::string_view> LibraryExtensions();

// Chooses the size to decode at, given the picture's own size.
using TargetForSize = std::function<DecodeTarget(int width, int height)>;

// Transparent parts come out over black. Nothing for a damaged file, a
// format this platform cannot read, or one larger than maxPixels.
std::optional<Image> DecodePng(std::span<const std::uint8_t> data, std::uint64_t maxPixels);
// WebP scales while decoding, so a picture far larger than the target is
// decoded straight at the target's size.
std::optional<Image> DecodeWebp(std::span<const std::uint8_t> data, const TargetForSize& target,
                                std::uint64_t maxPixels);

}  // namespace dalvane::core
