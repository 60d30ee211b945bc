// EXIF segments made at test time, for tests, fuzz seeds and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dalvane::test {

using Bytes = std::vector<std::uint8_t>;

// One directory entry with its value held in the entry itself.
struct RawEntry {
  unsigned tag;
  unsigned type;
  std::uint32_t count;
  std::uint32_t value;  // a SHORT type's value goes in the first two bytes
};

struct ExifFields {
  int orientation = 0;    // 0: no orientation tag
  std::string takenAt;    // empty: no EXIF sub-directory
  bool bigEndian = false;
};

// An APP1 payload from "Exif\0\0" on.
// `first`: entries written before the others in the first directory;
// `beforeDate`: before the date in the EXIF sub-directory.
Bytes ExifSegment(const ExifFields& fields, const std::vector<RawEntry>& first = {},
                  const std::vector<RawEntry>& beforeDate = {});

// The JPEG with the segment as its first marker after the start of image.
Bytes WithExif(const Bytes& jpeg, const Bytes& segment);

}  // namespace dalvane::test
