#include "testing/ExifWriter.h"

#include <algorithm>

namespace dalvane::test {
namespace {

struct Writer {
  bool bigEndian;
  Bytes out;
  void U16(unsigned value) {
    const std::uint8_t high = std::uint8_t(value >> 8), low = std::uint8_t(value);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
  void U32(std::uint32_t value) {
    if (bigEndian) { U16(value >> 16); U16(value & 0xFFFF); }
    else { U16(value & 0xFFFF); U16(value >> 16); }
  }
  void Entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value, bool shortValue = false) {
    U16(tag);
    U16(type);
    U32(count);
    if (shortValue) { U16(value); U16(0); }
    else U32(value);
  }
};

}  // namespace

Bytes ExifSegment(const ExifFields& fields, const std::vector<RawEntry>& first,
                  const std::vector<RawEntry>& beforeDate) {
  Writer tiff{fields.bigEndian, {}};
  tiff.out = fields.bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  tiff.U16(42);
  tiff.U32(8);  // the first directory follows the header
  const bool hasDate = !fields.takenAt.empty();
  const unsigned entries = static_cast<unsigned>(first.size()) + (fields.orientation != 0) + hasDate;
  tiff.U16(entries);
  const std::uint32_t exifDirectory = 8 + 2 + entries * 12 + 4;
  for (const RawEntry& raw : first) tiff.Entry(raw.tag, raw.type, raw.count, raw.value, raw.type == 3);
  if (fields.orientation != 0) tiff.Entry(0x0112, 3, 1, static_cast<std::uint32_t>(fields.orientation), true);
  if (hasDate) tiff.Entry(0x8769, 4, 1, exifDirectory);
  tiff.U32(0);  // no next directory
  if (hasDate) {
    const unsigned exifEntries = static_cast<unsigned>(beforeDate.size()) + 1;
    const std::uint32_t textAt = exifDirectory + 2 + exifEntries * 12 + 4;
    tiff.U16(exifEntries);
    for (const RawEntry& raw : beforeDate) tiff.Entry(raw.tag, raw.type, raw.count, raw.value, raw.type == 3);
    tiff.Entry(0x9003, 2, static_cast<std::uint32_t>(fields.takenAt.size() + 1), textAt);
    tiff.U32(0);
    tiff.out.insert(tiff.out.end(), fields.takenAt.begin(), fields.takenAt.end());
    tiff.out.push_back(0);
  }
  Bytes segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.resize(6 + tiff.out.size());
  std::copy(tiff.out.begin(), tiff.out.end(), segment.begin() + 6);
  return segment;
}

Bytes WithExif(const Bytes& jpeg, const Bytes& segment) {
  const std::size_t length = segment.size() + 2;
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  for (const std::uint8_t byte : {std::uint8_t{0xFF}, std::uint8_t{0xE1}, std::uint8_t(length >> 8), std::uint8_t(length)}) {
    out.push_back(byte);
  }
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

}  // namespace dalvane::test
