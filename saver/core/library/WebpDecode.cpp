// WebP through libwebp's incremental decoder: the file is handed over a
// slice at a time, so a decode stops between slices once it is cancelled.
// The advanced options scale while decoding, so a picture far larger than
// the target is decoded straight at the target's size. An animation shows
// its first frame, found by libwebp's demuxer.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

#include "saver/core/library/FormatDecoders.h"

namespace dalvane::core {
namespace {

// About a hundredth of a second of decoding, for a photo's usual density.
constexpr std::size_t kSliceBytes = 64 * 1024;

struct DecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

struct DemuxDeleter {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

DecodedPhoto DecodeStill(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  DecodedPhoto photo;
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return photo;
  if (WebPGetFeatures(data.data(), data.size(), &config.input) != VP8_STATUS_OK) return photo;
  const int width = config.input.width;
  const int height = config.input.height;
  if (std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(height) > request.maxPixels) {
    return photo;
  }
  const DecodeTarget wanted = request.target(width, height, 1);
  int outWidth = width, outHeight = height;
  if (wanted.width > 0 && wanted.height > 0 && width / 2 >= wanted.width && height / 2 >= wanted.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = outWidth = wanted.width;
    config.options.scaled_height = outHeight = wanted.height;
  }
  if (std::uint64_t{static_cast<std::uint32_t>(outWidth)} * static_cast<std::uint32_t>(outHeight) > kMaxDecodePixels) {
    return photo;
  }
  std::optional<Image> picture = AllocatePicture(outWidth, outHeight);
  if (!picture) return photo;
  // Premultiplied: transparent parts come out over black.
  config.output.colorspace = kLittleEndian ? MODE_bgrA : MODE_Argb;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(picture->pixels.data());
  config.output.u.RGBA.stride = outWidth * 4;
  config.output.u.RGBA.size = picture->pixels.size() * 4;
  const std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
  if (!decoder) return photo;
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  // The decoder reads the bytes in place: each call hands it a longer span
  // of the same buffer.
  for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < data.size();) {
    if (Cancelled(request.cancel)) {
      photo.status = PhotoStatus::Cancelled;
      return photo;
    }
    given = std::min(data.size(), given + kSliceBytes);
    status = WebPIUpdate(decoder.get(), data.data(), given);
  }
  if (status != VP8_STATUS_OK) return photo;
  for (Pixel& pixel : picture->pixels) pixel |= kOpaque;
  return ReadyPhoto(std::move(*picture));
}

// The first frame's own bitstream, decoded as a still picture of its size.
DecodedPhoto DecodeFirstFrame(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  const WebPData whole{data.data(), data.size()};
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxer(WebPDemux(&whole));
  WebPIterator frame;
  if (!demuxer || !WebPDemuxGetFrame(demuxer.get(), 1, &frame)) return {};
  const std::span<const std::uint8_t> first(frame.fragment.bytes, frame.fragment.size);
  WebPDemuxReleaseIterator(&frame);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(first.data(), first.size(), &features) != VP8_STATUS_OK || features.has_animation) return {};
  return DecodeStill(first, request);
}

// The date and the position of the file's EXIF chunk: the TIFF structure,
// or behind the JPEG segment's signature as some writers put it. Its
// orientation is not applied, as before.
PhotoTags ExifTagsOf(std::span<const std::uint8_t> data) {
  const WebPData whole{data.data(), data.size()};
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxer(WebPDemux(&whole));
  WebPChunkIterator chunk;
  if (!demuxer || !WebPDemuxGetChunk(demuxer.get(), "EXIF", 1, &chunk)) return {};
  const std::span<const std::uint8_t> exif(chunk.chunk.bytes, chunk.chunk.size);
  constexpr std::uint8_t kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
  const bool behindSignature = exif.size() >= 6 && std::equal(std::begin(kSignature), std::end(kSignature), exif.begin());
  PhotoTags tags = behindSignature ? ReadExifTags(exif) : ReadTiffTags(exif);
  WebPDemuxReleaseChunkIterator(&chunk);
  tags.orientation = 1;
  return tags;
}

}  // namespace

DecodedPhoto DecodeWebp(std::span<const std::uint8_t> data, const OtherFormatRequest& request) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) return {};
  DecodedPhoto photo = features.has_animation ? DecodeFirstFrame(data, request) : DecodeStill(data, request);
  if (photo.status == PhotoStatus::Ready) photo.tags = ExifTagsOf(data);
  return photo;
}

}  // namespace dalvane::core
