// Linux: PNG, WebP, HEIF and AVIF, told apart by their first bytes rather
// than by the file's name.
#include <cstring>
#include <new>

#include "saver/core/library/FormatDecoders.h"

namespace dalvane::core {
namespace {

constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".webp"};

// ISO base media files start with a file-type box naming the brands they
// follow; these are the still-picture brands libheif reads.
constexpr std::string_view kHeifBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                            "mif1", "msf1", "avif", "avis"};

bool StartsWith(std::span<const std::uint8_t> data, std::size_t at, std::string_view magic) {
  return data.size() >= at + magic.size() && std::memcmp(data.data() + at, magic.data(), magic.size()) == 0;
}

bool IsHeif(std::span<const std::uint8_t> data) {
  if (!StartsWith(data, 4, "ftyp")) return false;
  for (const std::string_view brand : kHeifBrands) {
    if (StartsWith(data, 8, brand)) return true;
  }
  return false;
}

}  // namespace

std::span<const std::string_view> LibraryExtensions() {
  // Asked of libheif once: the installed decoders do not change during a show.
  static const std::vector<std::string_view> extensions = [] {
    std::vector<std::string_view> all(std::begin(kExtensions), std::end(kExtensions));
    for (const std::string_view heif : HeifExtensions()) all.push_back(heif);
    return all;
  }();
  return extensions;
}

std::optional<Image> AllocatePicture(int width, int height) {
  try {
    return Image(width, height);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void OverBlack(Pixel* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Pixel pixel = pixels[i];
    const unsigned alpha = pixel >> 24;
    if (alpha == 255) continue;
    const auto channel = [&](std::uint8_t value) { return static_cast<std::uint8_t>((value * alpha + 127) / 255); };
    pixels[i] = MakePixel(channel(RedOf(pixel)), channel(GreenOf(pixel)), channel(BlueOf(pixel)));
  }
}

DecodedPhoto ReadyPhoto(Image picture, PhotoTags tags) {
  DecodedPhoto photo;
  photo.status = PhotoStatus::Ready;
  photo.upright = std::move(picture);
  photo.tags = std::move(tags);
  return photo;
}

DecodedPhoto DecodeOtherFormat(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  if (StartsWith(data, 0, "\x89PNG\r\n\x1A\n")) return DecodePng(data, request);
  if (StartsWith(data, 0, "RIFF") && StartsWith(data, 8, "WEBP")) return DecodeWebp(data, request);
  if (IsHeif(data)) return DecodeHeif(data, request);
  return {};
}

}  // namespace dalvane::core
