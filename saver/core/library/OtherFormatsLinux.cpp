// PNG through libpng's simplified reader (which keeps its setjmp to itself)
// and WebP through libwebp's advanced decoder for its scaling.
#include <png.h>
#include <webp/decode.h>

#include <bit>
#include <new>

#include "saver/core/library/OtherFormats.h"

namespace dalvane::core {
namespace {

constexpr std::string_view kExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".webp"};
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Straight alpha over black, as a screen without a background shows it.
void OverBlack(Image& image) {
  for (Pixel& pixel : image.pixels) {
    const unsigned alpha = pixel >> 24;
    if (alpha == 255) continue;
    const auto channel = [&](std::uint8_t value) { return static_cast<std::uint8_t>((value * alpha + 127) / 255); };
    pixel = MakePixel(channel(RedOf(pixel)), channel(GreenOf(pixel)), channel(BlueOf(pixel)));
  }
}

std::optional<Image> AllocateImage(int width, int height) {
  try {
    return Image(width, height);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

std::span<const std::string_view> LibraryExtensions() { return kExtensions; }

std::optional<Image> DecodePng(std::span<const std::uint8_t> data, std::uint64_t maxPixels) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return std::nullopt;
  const std::uint64_t pixels = std::uint64_t{png.width} * png.height;
  std::optional<Image> image;
  if (pixels > 0 && pixels <= std::min(maxPixels, kMaxDecodePixels)) {
    image = AllocateImage(static_cast<int>(png.width), static_cast<int>(png.height));
  }
  if (!image) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) return std::nullopt;
  OverBlack(*image);
  return image;
}

std::optional<Image> DecodeWebp(std::span<const std::uint8_t> data, const TargetForSize& target,
                                std::uint64_t maxPixels) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return std::nullopt;
  if (WebPGetFeatures(data.data(), data.size(), &config.input) != VP8_STATUS_OK) return std::nullopt;
  const int width = config.input.width;
  const int height = config.input.height;
  if (std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(height) > maxPixels) {
    return std::nullopt;
  }
  const DecodeTarget wanted = target(width, height);
  int outWidth = width, outHeight = height;
  if (wanted.width > 0 && wanted.height > 0 && width >= 2 * wanted.width && height >= 2 * wanted.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = outWidth = wanted.width;
    config.options.scaled_height = outHeight = wanted.height;
  }
  if (std::uint64_t{static_cast<std::uint32_t>(outWidth)} * static_cast<std::uint32_t>(outHeight) > kMaxDecodePixels) {
    return std::nullopt;
  }
  std::optional<Image> image = AllocateImage(outWidth, outHeight);
  if (!image) return std::nullopt;
  // Premultiplied: transparent parts come out over black.
  config.output.colorspace = kLittleEndian ? MODE_bgrA : MODE_Argb;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(image->pixels.data());
  config.output.u.RGBA.stride = outWidth * 4;
  config.output.u.RGBA.size = image->pixels.size() * 4;
  const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return std::nullopt;
  for (Pixel& pixel : image->pixels) pixel |= kOpaque;
  return image;
}

}  // namespace dalvane::core
