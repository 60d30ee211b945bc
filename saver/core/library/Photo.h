// One library picture made ready for the screen: read, decoded at the
// smallest size that still serves, turned upright, and scaled into a
// screen-sized frame. All of it runs off the GUI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "saver/core/pictures/Fitting.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/library/ExifTags.h"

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

// Decodes for a frame of `area` under `fit`, no larger than it needs.
DecodedPhoto DecodePhoto(std::span<const std::uint8_t> data, fx::Size area, FitMode fit,
                         const std::atomic<bool>* cancel = nullptr);

// The frame: the picture fitted into an area-sized black picture.
// Empty when cancelled on the way.
Image ComposePhoto(const Image& upright, fx::Size area, FitMode fit, const std::atomic<bool>* cancel = nullptr);

struct PreparedPhoto {
  PhotoStatus status = PhotoStatus::Damaged;
  Image frame;  // area-sized; empty unless Ready
  PhotoTags tags;
};

// The frame of a file's bytes. Never throws for want of memory.
PreparedPhoto PrepareDecoded(std::span<const std::uint8_t> file, fx::Size area, FitMode fit,
                             const std::atomic<bool>* cancel = nullptr);

// Never throws for want of memory: a picture the machine cannot hold now is
// Damaged, as one beyond the size bound is.
PreparedPhoto PreparePhoto(const std::filesystem::path& path, fx::Size area, FitMode fit,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace dalvane::core
