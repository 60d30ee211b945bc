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

// An entry of the GPS directory. Its value is `text` with a closing NUL for
// ASCII (type 2), else `numbers` as LONGs (a RATIONAL is two: numerator,
// denominator); in the entry itself when it fits in four bytes, else after
// the directory. `count` is written as given, so a test can make it lie.
struct GpsEntry {
  unsigned tag;
  unsigned type;
  std::uint32_t count;
  std::string text;
  std::vector<std::uint32_t> numbers;
};

struct ExifFields {
  int orientation = 0;    // 0: no orientation tag
  std::string takenAt;    // empty: no EXIF sub-directory
  bool bigEndian = false;
  std::vector<GpsEntry> gps = {};  // empty: no GPS sub-directory
};

// The four entries a phone writes for a position: references and degrees,
// minutes and seconds, the seconds in hundredths.
std::vector<GpsEntry> GpsPosition(double latitude, double longitude);
// One coordinate's reference ('N', "S"...) and its value as degrees,
// minutes and seconds, each a numerator over a denominator.
GpsEntry GpsReference(unsigned tag, std::string text);
GpsEntry GpsDegrees(unsigned tag, std::vector<std::uint32_t> rationals);

// An APP1 payload from "Exif\0\0" on.
// `first`: entries written before the others in the first directory;
// `beforeDate`: before the date in the EXIF sub-directory.
Bytes ExifSegment(const ExifFields& fields, const std::vector<RawEntry>& first = {},
                  const std::vector<RawEntry>& beforeDate = {});

// The JPEG with the segment as its first marker after the start of image.
Bytes WithExif(const Bytes& jpeg, const Bytes& segment);

}  // namespace dalvane::test
