// The decoders behind DecodeOtherFormat where Debian's libraries are there:
// each takes the whole file and answers as DecodeOtherFormat does.
#pragma once

#include <bit>
#include <optional>
#include <vector>

#include "saver/core/library/OtherFormats.h"

namespace dalvane::core {

DecodedPhoto DecodePng(std::span<const std::uint8_t> data, const OtherFormatRequest& request);
DecodedPhoto DecodeWebp(std::span<const std::uint8_t> data, const OtherFormatRequest& request);
// HEIF: HEIC (HEVC) and AVIF (AV1).
DecodedPhoto DecodeHeif(std::span<const std::uint8_t> data, const OtherFormatRequest& request);
// The endings of the HEIF files libheif can decode here: newer systems
// keep its decoders in plugin packages that may be missing.
std::vector<std::string_view> HeifExtensions();

inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;

inline bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// A picture of this size, or nothing when there is no memory for it.
std::optional<Image> AllocatePicture(int width, int height);

// Straight (not premultiplied) alpha over black, as a screen without a
// background shows it.
void OverBlack(Pixel* pixels, std::size_t count);

// A finished picture as DecodedPhoto carries it.
DecodedPhoto ReadyPhoto(Image picture, PhotoTags tags = {});

}  // namespace dalvane::core
