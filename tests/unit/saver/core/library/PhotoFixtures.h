// Pictures with EXIF data made at test time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dalvane::test {

using Bytes = std::vector<std::uint8_t>;

struct ExifFields {
  int orientation = 0;    // 0: no orientation tag
  std::string takenAt;    // empty: no EXIF sub-directory
  bool bigEndian = false;
};

// An APP1 payload from "Exif\0\0" on.
Bytes ExifSegment(const ExifFields& fields);

// The JPEG with the segment as its first marker after the start of image.
Bytes WithExif(const Bytes& jpeg, const Bytes& segment);

}  // namespace dalvane::test
