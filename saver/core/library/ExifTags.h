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

// segment: an APP1 segment from its "Exif\0\0" signature on. A small reader
// of just these two tags, bounds-checked at every step; anything it cannot
// make sense of gives the defaults. An entry of the wrong type or count, or
// whose value lies outside the data, is passed over as if it were not there,
// and a later well-formed entry of the same tag counts.
PhotoTags ReadExifTags(std::span<const std::uint8_t> segment);

// The same from the TIFF structure alone (byte-order mark on), as HEIF and
// WebP files hold it.
PhotoTags ReadTiffTags(std::span<const std::uint8_t> tiff);

}  // namespace dalvane::core
