// The two EXIF tags the library uses: how the camera was held, and when the
// picture was taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dalvane::core {

struct PhotoTags {
  // 1..8 as EXIF numbers them; 1 (upright) when missing or out of range.
  int orientation = 1;
  // "YYYY:MM:DD HH:MM:SS" as the camera wrote it; empty when missing.
  std::string takenAt;
};

// segment: an APP1 segment from its "Exif\0\0" signature on. Anything it
// cannot make sense of gives the defaults. Linux reads it with libexif; the
// Windows build, which has no libexif, with ReadExifTagsPortable.
PhotoTags ReadExifTags(std::span<const std::uint8_t> segment);

// A small reader of just these two tags, bounds-checked at every step.
PhotoTags ReadExifTagsPortable(std::span<const std::uint8_t> segment);

}  // namespace dalvane::core
