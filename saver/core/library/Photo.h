// One library picture made ready for the screen: read, decoded at the
// smallest size that still serves, turned upright, and scaled to the size
// its place in the frame needs (PhotoPlacing). All of it runs off the GUI
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "saver/core/pictures/Fitting.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/library/ExifTags.h"
#include "saver/core/library/PhotoPlacing.h"

namespace dalvane::core {

// The library takes pictures of any file size up to this, and up to this
// many pixels: today's phones make 48 to 200 megapixels. JPEGs that large
// decode scaled down by DCT scaling, so memory stays bounded.
inline constexpr std::uint64_t kMaxPhotoFileBytes = 512ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxPhotoPixels = 200'000'000;

enum class PhotoStatus { Ready, Missing, Damaged, Cancelled };

struct DecodedPhoto {
  PhotoStatus status = PhotoStatus::Damaged;
  Image upright;  // turned upright; empty unless Ready
  PhotoTags tags;
  // The EXIF block's TIFF structure as the file holds it, so the tags can
  // be read again where the picture is shown.
  std::vector<std::uint8_t> tiff;
};

// What a photo is prepared for: its frame's area and fitting, whether it
// moves (pan and zoom), and whether a portrait is prepared for half the
// area, to stand beside another on a landscape monitor.
struct PhotoRequest {
  fx::Size area;
  FitMode fit = FitMode::Fit;
  MotionMode motion = MotionMode::None;
  bool pairPortraits = false;
  friend bool operator==(const PhotoRequest&, const PhotoRequest&) = default;
};

// Where a photo of this upright size goes for the request: its target (the
// area, or a half of it for a portrait to be paired) and its placing there.
struct RequestPlacing {
  fx::Rect target;
  PhotoPlacing placing;
};
RequestPlacing PlacingFor(const PhotoRequest& request, fx::Size upright);

// The upright photo scaled onto `placing.scaled` of a picture of
// `placing.prepared`'s size. Empty when cancelled on the way.
Image PreparePlaced(const Image& upright, const PhotoPlacing& placing, const std::atomic<bool>* cancel = nullptr);

// Decodes for a frame of `area` under `fit`, no larger than it needs.
DecodedPhoto DecodePhoto(std::span<const std::uint8_t> data, const PhotoRequest& request,
                         const std::atomic<bool>* cancel = nullptr);
inline DecodedPhoto DecodePhoto(std::span<const std::uint8_t> data, fx::Size area, FitMode fit,
                                const std::atomic<bool>* cancel = nullptr) {
  return DecodePhoto(data, PhotoRequest{area, fit}, cancel);
}

struct PreparedPhoto {
  PhotoStatus status = PhotoStatus::Damaged;
  // The photo prepared for its placing (PlacingFor); empty unless Ready.
  Image photo;
  PhotoTags tags;
  // The upright photo's size, which its placing follows.
  fx::Size upright;
};

// The photo of a file's bytes. Never throws for want of memory.
PreparedPhoto PrepareDecoded(std::span<const std::uint8_t> file, const PhotoRequest& request,
                             const std::atomic<bool>* cancel = nullptr);

// Never throws for want of memory: a picture the machine cannot hold now is
// Damaged, as one beyond the size bound is.
PreparedPhoto PreparePhoto(const std::filesystem::path& path, const PhotoRequest& request,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace dalvane::core
