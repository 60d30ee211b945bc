// The EXIF tags the library uses: how the camera was held, when the picture
// was taken, and where.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "saver/core/places/GeoPosition.h"

namespace dalvane::core {

struct PhotoTags {
  // 1..8 as EXIF numbers them; 1 (upright) when missing or out of range.
  int orientation = 1;
  // "YYYY:MM:DD HH:MM:SS" as the camera wrote it; empty when missing.
  std::string takenAt;
  // From the GPS directory: the latitude and the longitude, each three
  // RATIONALs (degrees, minutes, seconds) with its reference ("N" or "S",
  // "E" or "W"). Nothing unless all four are there and well formed.
  std::optional<GeoPosition> position = {};
};

// segment: an APP1 segment from its "Exif\0\0" signature on. A small reader
// of just these tags, bounds-checked at every step; anything it cannot
// make sense of gives the defaults. An entry of the wrong type or count, or
// whose value lies outside the data, is passed over as if it were not there,
// and a later well-formed entry of the same tag counts. A GPS value with a
// denominator of zero, minutes or seconds of 60 or more, or degrees past the
// pole or the antimeridian is malformed too.
PhotoTags ReadExifTags(std::span<const std::uint8_t> segment);

// The same from the TIFF structure alone (byte-order mark on), as HEIF,
// PNG and WebP files hold it.
PhotoTags ReadTiffTags(std::span<const std::uint8_t> tiff);

}  // namespace dalvane::core
