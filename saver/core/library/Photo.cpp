/*
 * Takes a picture from file bytes to an image scaled for its place in the frame: decode, turn
 * upright, resample. PlacingFor is asked twice, first with the stored size to choose how large to
 * decode, then with the size that came out to place the result. Failures travel as a status, which
 * starts as Damaged and becomes Ready only once there is a picture; memory running out is caught
 * at the two outer functions.
 */
#include "saver/core/library/Photo.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "common/ReadFile.h"
#include "saver/core/pictures/JpegDecode.h"
#include "saver/core/pictures/Resample.h"
#include "saver/core/library/OtherFormats.h"
#include "saver/core/library/Orientation.h"

namespace dalvane::core {
namespace {

// The length is given because the literal holds NULs: without it the view would end after "Exif",
// at 4 bytes instead of 6.
constexpr std::string_view kExifSignature{"Exif\0\0", 6};

bool IsJpeg(std::span<const std::uint8_t> data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The size to decode a picture stored at width x height: that of the whole
// photo scaled as its placing wants it, in the stored picture's own sides.
DecodeTarget TargetFor(int width, int height, int orientation, const PhotoRequest& request) {
  // Placing works on upright sides, the decoder on stored ones. Stored 4000x3000 with orientation
  // 6 is placed as 3000x4000; if that is scaled to 810x1080, the decoder is asked for 1080x810.
  const bool swaps = SwapsSides(orientation);
  const fx::Size upright = swaps ? fx::Size{height, width} : fx::Size{width, height};
  const fx::Rect dst = PlacingFor(request, upright).placing.scaled;
  return swaps ? DecodeTarget{dst.Height(), dst.Width()} : DecodeTarget{dst.Width(), dst.Height()};
}

DecodedPhoto DecodeJpegPhoto(std::span<const std::uint8_t> data, const PhotoRequest& request,
                             const std::atomic<bool>* cancel) {
  DecodedPhoto photo;
  DecodeOptions options;
  options.maxPixels = kMaxPhotoPixels;
  options.cancel = cancel;
  // Besides choosing the size, this callback fills photo's tags and TIFF block while the header is
  // at hand. Orient below depends on it having run, as it takes the orientation from those tags.
  options.target = [&](const JpegHeader& header) {
    photo.tags = ReadExifTags(header.exif);
    if (header.exif.size() > kExifSignature.size() &&
        std::equal(kExifSignature.begin(), kExifSignature.end(), header.exif.begin())) {
      photo.tiff.assign(header.exif.begin() + kExifSignature.size(), header.exif.end());
    }
    return TargetFor(header.width, header.height, photo.tags.orientation, request);
  };
  DecodeResult result = DecodeJpeg(data, options);
  // Any other error leaves the status at its initial Damaged.
  if (result.error == DecodeError::Cancelled) photo.status = PhotoStatus::Cancelled;
  if (!result) return photo;
  photo.upright = Orient(std::move(result.image), photo.tags.orientation);
  photo.status = PhotoStatus::Ready;
  return photo;
}

}  // namespace

Image PreparePlaced(const Image& upright, const PhotoPlacing& placing, const std::atomic<bool>* cancel) {
  Image prepared(placing.prepared.width, placing.prepared.height, kBlack);
  // The scaled photo may reach past the prepared image, and what lies outside is cropped: scaled
  // from -100 to 1180 in an image 1080 high, it loses 100 rows at the top and 100 at the bottom. A
  // resample cut short gives an empty image, never a half-drawn one.
  if (!ResampleInto(prepared, upright, placing.scaled, prepared.Bounds(), cancel)) return Image();
  return prepared;
}

RequestPlacing PlacingFor(const PhotoRequest& request, fx::Size upright) {
  const fx::Rect target = PreparedTarget(upright, request.area, request.pairPortraits);
  return {target, PlacePhoto(upright, target, request.fit, request.motion)};
}

DecodedPhoto DecodePhoto(std::span<const std::uint8_t> data, const PhotoRequest& request,
                         const std::atomic<bool>* cancel) {
  if (IsJpeg(data)) return DecodeJpegPhoto(data, request, cancel);
  const OtherFormatRequest other{
      [&](int width, int height, int orientation) { return TargetFor(width, height, orientation, request); },
      kMaxPhotoPixels, cancel};
  return DecodeOtherFormat(data, other);
}

namespace {

PreparedPhoto PrepareFromBytes(std::span<const std::uint8_t> file, const PhotoRequest& request,
                               const std::atomic<bool>* cancel) {
  PreparedPhoto prepared;
  DecodedPhoto photo = DecodePhoto(file, request, cancel);
  prepared.status = photo.status;
  prepared.tags = std::move(photo.tags);
  if (photo.status != PhotoStatus::Ready) return prepared;
  // The size as decoded, often smaller than the stored one, so that the placing is worked out for
  // the pixels actually being resampled.
  prepared.upright = {photo.upright.width, photo.upright.height};
  prepared.photo = PreparePlaced(photo.upright, PlacingFor(request, prepared.upright).placing, cancel);
  // PreparePlaced reports cancelling only by an empty image; without this the status would still
  // say Ready.
  if (prepared.photo.Empty()) prepared.status = PhotoStatus::Cancelled;
  return prepared;
}

}  // namespace

PreparedPhoto PrepareDecoded(std::span<const std::uint8_t> file, const PhotoRequest& request,
                             const std::atomic<bool>* cancel) {
  // Memory refused anywhere on the way (the decode, the turn, the scaling)
  // means the picture is too large for this machine now: it is passed over
  // like one beyond the size bound, and the worker goes on.
  try {
    return PrepareFromBytes(file, request, cancel);
  } catch (const std::bad_alloc&) {
    return PreparedPhoto{PhotoStatus::Damaged, Image(), {}, {}};
  }
}

PreparedPhoto PreparePhoto(const std::filesystem::path& path, const PhotoRequest& request,
                           const std::atomic<bool>* cancel) {
  // PrepareDecoded catches its own shortage of memory; this block is for the buffer the whole file
  // is read into.
  try {
    common::FileBytes file = common::ReadWholeFile(path, {1, kMaxPhotoFileBytes});
    // Only a missing file keeps a status of its own; other failed reads come back as the default,
    // Damaged.
    if (file.status == common::ReadStatus::Missing) return PreparedPhoto{PhotoStatus::Missing, Image(), {}, {}};
    if (!file) return PreparedPhoto{};
    return PrepareDecoded(file.bytes, request, cancel);
  } catch (const std::bad_alloc&) {
    return PreparedPhoto{PhotoStatus::Damaged, Image(), {}, {}};
  }
}

}  // namespace dalvane::core
