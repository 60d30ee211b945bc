#include "testing/ExifWriter.h"

#include <algorithm>
#include <cmath>

namespace dalvane::test {
namespace {

constexpr unsigned kAscii = 2, kShort = 3, kLong = 4, kRational = 5;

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
  // A SHORT fills the first two bytes of the four-byte value field in both byte orders. Written
  // with U32, a big-endian 6 would be 00 00 00 06 instead of 00 06 00 00.
  void Entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value, bool shortValue = false) {
    U16(tag);
    U16(type);
    U32(count);
    if (shortValue) { U16(value); U16(0); }
    else U32(value);
  }
};

// A GPS entry's value in the file's byte order.
Bytes ValueOf(const GpsEntry& entry, bool bigEndian) {
  Writer value{bigEndian, {}};
  if (entry.type == kAscii) {
    value.out.assign(entry.text.begin(), entry.text.end());
    value.out.push_back(0);
  } else {
    for (const std::uint32_t number : entry.numbers) value.U32(number);
  }
  return value.out;
}

// The GPS directory at `at`, its longer values right after it.
void WriteGps(Writer& tiff, const std::vector<GpsEntry>& entries, std::uint32_t at) {
  std::uint32_t valuesAt = at + 2 + static_cast<std::uint32_t>(entries.size()) * 12 + 4;
  Bytes values;
  tiff.U16(static_cast<unsigned>(entries.size()));
  for (const GpsEntry& entry : entries) {
    Bytes value = ValueOf(entry, tiff.bigEndian);
    tiff.U16(entry.tag);
    tiff.U16(entry.type);
    tiff.U32(entry.count);
    if (value.size() <= 4) {
      value.resize(4);
      tiff.out.insert(tiff.out.end(), value.begin(), value.end());
    } else {
      tiff.U32(valuesAt + static_cast<std::uint32_t>(values.size()));
      values.insert(values.end(), value.begin(), value.end());
    }
  }
  tiff.U32(0);
  tiff.out.insert(tiff.out.end(), values.begin(), values.end());
}

std::vector<std::uint32_t> Sexagesimal(double degrees) {
  const auto hundredths = static_cast<std::uint32_t>(std::lround(std::abs(degrees) * 360000));
  return {hundredths / 360000, 1, hundredths / 6000 % 60, 1, hundredths % 6000, 100};
}

}  // namespace

GpsEntry GpsReference(unsigned tag, std::string text) {
  const auto count = static_cast<std::uint32_t>(text.size() + 1);
  return {tag, kAscii, count, std::move(text), {}};
}

GpsEntry GpsDegrees(unsigned tag, std::vector<std::uint32_t> rationals) {
  const auto count = static_cast<std::uint32_t>(rationals.size() / 2);
  return {tag, kRational, count, "", std::move(rationals)};
}

std::vector<GpsEntry> GpsPosition(double latitude, double longitude) {
  return {GpsReference(1, latitude < 0 ? "S" : "N"), GpsDegrees(2, Sexagesimal(latitude)),
          GpsReference(3, longitude < 0 ? "W" : "E"), GpsDegrees(4, Sexagesimal(longitude))};
}

Bytes ExifSegment(const ExifFields& fields, const std::vector<RawEntry>& first,
                  const std::vector<RawEntry>& beforeDate) {
  Writer tiff{fields.bigEndian, {}};
  tiff.out = fields.bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  tiff.U16(42);
  tiff.U32(8);  // the first directory follows the header
  const bool hasDate = !fields.takenAt.empty();
  const bool hasGps = !fields.gps.empty();
  const unsigned entries = static_cast<unsigned>(first.size()) + (fields.orientation != 0) + hasDate + hasGps;
  const std::uint32_t exifDirectory = 8 + 2 + entries * 12 + 4;
  const unsigned exifEntries = static_cast<unsigned>(beforeDate.size()) + 1;
  const std::uint32_t textAt = exifDirectory + 2 + exifEntries * 12 + 4;
  const std::uint32_t gpsDirectory =
      hasDate ? textAt + static_cast<std::uint32_t>(fields.takenAt.size() + 1) : exifDirectory;
  tiff.U16(entries);
  for (const RawEntry& raw : first) tiff.Entry(raw.tag, raw.type, raw.count, raw.value, raw.type == kShort);
  if (fields.orientation != 0) tiff.Entry(0x0112, kShort, 1, static_cast<std::uint32_t>(fields.orientation), true);
  if (hasDate) tiff.Entry(0x8769, kLong, 1, exifDirectory);
  if (hasGps) tiff.Entry(0x8825, kLong, 1, gpsDirectory);
  tiff.U32(0);  // no next directory
  if (hasDate) {
    tiff.U16(exifEntries);
    for (const RawEntry& raw : beforeDate) tiff.Entry(raw.tag, raw.type, raw.count, raw.value, raw.type == kShort);
    tiff.Entry(0x9003, kAscii, static_cast<std::uint32_t>(fields.takenAt.size() + 1), textAt);
    tiff.U32(0);
    tiff.out.insert(tiff.out.end(), fields.takenAt.begin(), fields.takenAt.end());
    tiff.out.push_back(0);
  }
  if (hasGps) WriteGps(tiff, fields.gps, gpsDirectory);
  Bytes segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.resize(6 + tiff.out.size());
  std::copy(tiff.out.begin(), tiff.out.end(), segment.begin() + 6);
  return segment;
}

Bytes WithExif(const Bytes& jpeg, const Bytes& segment) {
  // The length counts its own two bytes but not the marker, and is big-endian whatever the TIFF's
  // order.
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
