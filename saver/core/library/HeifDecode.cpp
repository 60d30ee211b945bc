// HEIF pictures (HEIC from phones, AVIF) through libheif: the primary
// picture of the file, turned by the file's own rotation and mirroring as
// libheif applies them, and scaled down to the target here, as libheif has
// no scaled decode. libheif cannot be stopped once decoding; the cancel flag
// is honoured before and after it and while scaling.
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "saver/core/library/FormatDecoders.h"
#include "saver/core/library/HeifClaims.h"
#include "saver/core/pictures/Resample.h"

namespace dalvane::core {
namespace {

struct ContextDeleter {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Picture = std::unique_ptr<heif_image, ImageDeleter>;

// A phone's HEIC is a grid of dozens of tiles, decoded side by side on up
// to this many threads (48 tiles: 762 ms on one, 171 ms on eight), leaving
// one processor to the show's own thread. Each thread's tile decoder adds a
// few megabytes, within what the decoder process may take.
constexpr unsigned kMostDecodingThreads = 4;

int DecodingThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostDecodingThreads));
}

// How large a picture the file may describe anywhere: a little more than
// the picture it makes (coding blocks round a stream's sides up, a grid's
// tiles overhang its canvas), never more than twice the largest picture taken.
constexpr std::uint64_t kMaxClaimedPixels = 2 * kMaxDecodePixels;

// The TIFF structure of the file's EXIF block (which starts with the offset
// of it), or nothing. Its orientation is not used: libheif has already
// turned the picture by the file's own transformations, which a phone writes
// to agree with it, and turning again would turn twice.
std::vector<std::uint8_t> ReadTiff(heif_image_handle* handle) {
  heif_item_id id = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1) return {};
  std::vector<std::uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
  if (block.size() < 4 || heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
  const std::uint32_t offset = std::uint32_t{block[0]} << 24 | block[1] << 16 | block[2] << 8 | block[3];
  if (offset >= block.size() - 4) return {};
  block.erase(block.begin(), block.begin() + 4 + offset);
  return block;
}

// libheif's RGBA bytes turned in place into Image's pixel layout, with
// straight alpha over black.
void ToPixels(std::uint8_t* plane, int stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::uint8_t* rgba = plane + static_cast<std::ptrdiff_t>(y) * stride;
    auto* row = reinterpret_cast<Pixel*>(rgba);
    for (int x = 0; x < width; ++x, rgba += 4) {
      row[x] = Pixel{rgba[3]} << 24 | Pixel{rgba[0]} << 16 | Pixel{rgba[1]} << 8 | Pixel{rgba[2]};
    }
    OverBlack(row, static_cast<std::size_t>(width));
  }
}

// Loads the decoder plugins of libheif versions that have them; once.
bool HeifReady() {
  static const bool ready = heif_init(nullptr).code == heif_error_Ok;
  return ready;
}

}  // namespace

std::vector<std::string_view> HeifExtensions() {
  std::vector<std::string_view> extensions;
  if (!HeifReady()) return extensions;
  if (heif_have_decoder_for_format(heif_compression_HEVC)) extensions.insert(extensions.end(), {".heic", ".heif", ".hif"});
  if (heif_have_decoder_for_format(heif_compression_AV1)) extensions.push_back(".avif");
  return extensions;
}

DecodedPhoto DecodeHeif(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  DecodedPhoto photo;
  if (!HeifReady()) return photo;
  // libheif makes room for what the file's canvases and streams say, not
  // for the picture's own size: a file that claims more is refused unread.
  const std::optional<std::uint64_t> claimed = LargestClaimedPicture(data);
  if (!claimed || *claimed > kMaxClaimedPixels) return photo;
  const Context context(heif_context_alloc());
  if (!context) return photo;
  heif_context_set_max_decoding_threads(context.get(), DecodingThreads());
  if (heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr).code !=
      heif_error_Ok) {
    return photo;
  }
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) return photo;
  const Handle handle(primary);
  // The size as shown, after the file's own turning.
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  const std::uint64_t pixels = std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(height);
  if (width <= 0 || height <= 0 || pixels > std::min(request.maxPixels, kMaxDecodePixels)) return photo;
  std::vector<std::uint8_t> tiff = ReadTiff(handle.get());
  PhotoTags tags = ReadTiffTags(tiff);
  tags.orientation = 1;

  const std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)> options(
      heif_decoding_options_alloc(), heif_decoding_options_free);
  if (!options) return photo;
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  if (Cancelled(request.cancel)) {
    photo.status = PhotoStatus::Cancelled;
    return photo;
  }
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get())
          .code != heif_error_Ok) {
    return photo;
  }
  const Picture picture(decoded);
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
  const int decodedWidth = heif_image_get_width(picture.get(), heif_channel_interleaved);
  const int decodedHeight = heif_image_get_height(picture.get(), heif_channel_interleaved);
  if (plane == nullptr || heif_image_get_bits_per_pixel(picture.get(), heif_channel_interleaved) != 32 ||
      decodedWidth != width || decodedHeight != height || stride % 4 != 0) {
    return photo;
  }
  ToPixels(plane, stride, width, height);

  // Scaled here, from libheif's own buffer, to what the target needs.
  const DecodeTarget target = request.target(width, height, 1);
  const bool shrink = target.width > 0 && target.height > 0 && target.width < width && target.height < height;
  std::optional<Image> upright = shrink ? AllocatePicture(target.width, target.height) : AllocatePicture(width, height);
  if (!upright) return photo;
  const PixelRows rows{reinterpret_cast<const Pixel*>(plane), width, height, stride / 4};
  const fx::Rect whole{0, 0, upright->width, upright->height};
  if (!ResampleInto(*upright, rows, whole, whole, request.cancel)) {
    photo.status = PhotoStatus::Cancelled;
    return photo;
  }
  DecodedPhoto ready = ReadyPhoto(std::move(*upright), std::move(tags));
  ready.tiff = std::move(tiff);
  return ready;
}

}  // namespace dalvane::core
