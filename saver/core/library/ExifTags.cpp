// The TIFF structure inside the segment: a byte-order mark, the offset of
// the first directory, and in it 12-byte entries (tag, type, count, value
// or offset). The date lives in the EXIF sub-directory the first one points
// to, the position in the GPS sub-directory.
#include "saver/core/library/ExifTags.h"

#include <cstring>
#include <optional>

namespace dalvane::core {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kTakenAtTag = 0x9003;
constexpr std::uint16_t kGpsDirectoryTag = 0x8825;
constexpr std::uint16_t kLatitudeReferenceTag = 0x0001;
constexpr std::uint16_t kLatitudeTag = 0x0002;
constexpr std::uint16_t kLongitudeReferenceTag = 0x0003;
constexpr std::uint16_t kLongitudeTag = 0x0004;
constexpr std::uint16_t kAsciiType = 2;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLongType = 4;
constexpr std::uint16_t kRationalType = 5;  // two LONGs: numerator, denominator
constexpr std::size_t kSignatureSize = 6;  // "Exif\0\0"
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kInlineValueBytes = 4;

// What a well-formed entry of a tag looks like: its type, its count where
// the tag has exactly one value (0: any count), and for a SHORT the values
// it may take.
struct Shape {
  std::uint16_t type;
  std::uint32_t count;
  std::uint16_t lowest = 0;
  std::uint16_t highest = 0xFFFF;
};

constexpr Shape kOrientationShape{kShortType, 1, 1, 8};
constexpr Shape kExifDirectoryShape{kLongType, 1};
constexpr Shape kTakenAtShape{kAsciiType, 0};
constexpr Shape kGpsDirectoryShape{kLongType, 1};
constexpr Shape kReferenceShape{kAsciiType, 0};
constexpr Shape kDegreesShape{kRationalType, 3};

class Tiff {
 public:
  explicit Tiff(std::span<const std::uint8_t> data) : m_data(data) {}

  bool ReadByteOrder() {
    if (m_data.size() < 8) return false;
    if (m_data[0] == 'I' && m_data[1] == 'I') m_bigEndian = false;
    else if (m_data[0] == 'M' && m_data[1] == 'M') m_bigEndian = true;
    else return false;
    return U16(2) == 42;
  }

  std::optional<std::uint32_t> Read32(std::size_t at) const {
    if (!Holds(at, 4)) return std::nullopt;
    return U32(at);
  }

  // The first well-formed entry with this tag in the directory at
  // `directory`, its value accepted by `valid` where the shape alone does
  // not say. Cameras and editors write the odd broken entry; skipping it
  // rather than giving up keeps a good one that follows.
  template <class Valid>
  std::optional<std::size_t> FindEntry(std::uint32_t directory, std::uint16_t tag, Shape shape, Valid valid) const {
    if (!Holds(directory, 2)) return std::nullopt;
    const std::size_t count = U16(directory);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = directory + 2 + i * kEntrySize;
      if (!Holds(entry, kEntrySize)) return std::nullopt;
      if (U16(entry) == tag && Fits(entry, shape) && valid(entry)) return entry;
    }
    return std::nullopt;
  }
  std::optional<std::size_t> FindEntry(std::uint32_t directory, std::uint16_t tag, Shape shape) const {
    return FindEntry(directory, tag, shape, [](std::size_t) { return true; });
  }

  std::uint16_t ShortValue(std::size_t entry) const { return U16(entry + 8); }
  std::uint32_t LongValue(std::size_t entry) const { return U32(entry + 8); }

  // Up to the first NUL of an ASCII entry already checked by Fits.
  std::string Ascii(std::size_t entry) const {
    const std::uint32_t count = Count(entry);
    const auto* text = reinterpret_cast<const char*>(m_data.data() + ValueAt(entry));
    return std::string(text, strnlen(text, count));
  }

  // Degrees, minutes and seconds of an entry already checked by Fits as one
  // value; nothing when a part has no denominator, minutes or seconds reach
  // 60, or the whole passes `limit`.
  std::optional<double> Degrees(std::size_t entry, double limit) const {
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t at = ValueAt(entry) + i * 8;
      const std::uint32_t denominator = U32(at + 4);
      if (denominator == 0) return std::nullopt;
      parts[i] = static_cast<double>(U32(at)) / denominator;
    }
    if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
    const double degrees = parts[0] + parts[1] / 60 + parts[2] / 3600;
    if (degrees > limit) return std::nullopt;
    return degrees;
  }

 private:
  std::uint16_t Type(std::size_t entry) const { return U16(entry + 2); }
  std::uint32_t Count(std::size_t entry) const { return U32(entry + 4); }

  // The bytes of an entry's value, for the types read here.
  std::uint64_t ValueBytes(std::size_t entry) const {
    const std::uint16_t type = Type(entry);
    const std::uint64_t size = type == kRationalType ? 8 : type == kLongType ? 4 : type == kShortType ? 2 : 1;
    return size * Count(entry);
  }

  // Values of up to four bytes sit in the entry itself; longer ones at the
  // offset it holds.
  std::size_t ValueAt(std::size_t entry) const {
    return ValueBytes(entry) <= kInlineValueBytes ? entry + 8 : U32(entry + 8);
  }

  bool Fits(std::size_t entry, Shape shape) const {
    if (Type(entry) != shape.type || (shape.count != 0 && Count(entry) != shape.count)) return false;
    if (shape.type == kShortType) return ShortValue(entry) >= shape.lowest && ShortValue(entry) <= shape.highest;
    // Text holds at least its closing NUL: one of no bytes is no value.
    if (shape.type == kAsciiType) return Count(entry) > 0 && Holds(ValueAt(entry), Count(entry));
    return shape.type != kRationalType || Holds(ValueAt(entry), ValueBytes(entry));
  }

  bool Holds(std::size_t at, std::size_t bytes) const { return at <= m_data.size() && m_data.size() - at >= bytes; }

  std::uint16_t U16(std::size_t at) const {
    return m_bigEndian ? static_cast<std::uint16_t>(m_data[at] << 8 | m_data[at + 1])
                       : static_cast<std::uint16_t>(m_data[at + 1] << 8 | m_data[at]);
  }
  std::uint32_t U32(std::size_t at) const {
    const std::uint32_t high = m_bigEndian ? U16(at) : U16(at + 2);
    const std::uint32_t low = m_bigEndian ? U16(at + 2) : U16(at);
    return high << 16 | low;
  }

  std::span<const std::uint8_t> m_data;
  bool m_bigEndian = false;
};

// One coordinate of the GPS directory: its reference says which side of
// the equator or the prime meridian, `positive` ('N', 'E') or `negative`.
std::optional<double> ReadCoordinate(const Tiff& tiff, std::uint32_t directory, std::uint16_t referenceTag,
                                     std::uint16_t valueTag, char positive, char negative, double limit) {
  const auto reference = tiff.FindEntry(directory, referenceTag, kReferenceShape, [&](std::size_t entry) {
    const std::string text = tiff.Ascii(entry);
    return text.size() == 1 && (text[0] == positive || text[0] == negative);
  });
  const auto value = tiff.FindEntry(directory, valueTag, kDegreesShape,
                                    [&](std::size_t entry) { return tiff.Degrees(entry, limit).has_value(); });
  if (!reference || !value) return std::nullopt;
  const double degrees = *tiff.Degrees(*value, limit);
  return tiff.Ascii(*reference)[0] == positive ? degrees : -degrees;
}

std::optional<GeoPosition> ReadPosition(const Tiff& tiff, std::uint32_t directory) {
  const std::optional<double> latitude =
      ReadCoordinate(tiff, directory, kLatitudeReferenceTag, kLatitudeTag, 'N', 'S', 90);
  const std::optional<double> longitude =
      ReadCoordinate(tiff, directory, kLongitudeReferenceTag, kLongitudeTag, 'E', 'W', 180);
  if (!latitude || !longitude) return std::nullopt;
  return GeoPosition{*latitude, *longitude};
}

}  // namespace

PhotoTags ReadTiffTags(std::span<const std::uint8_t> data) {
  PhotoTags tags;
  Tiff tiff(data);
  if (!tiff.ReadByteOrder()) return tags;
  const std::optional<std::uint32_t> first = tiff.Read32(4);
  if (!first) return tags;
  if (const auto entry = tiff.FindEntry(*first, kOrientationTag, kOrientationShape)) {
    tags.orientation = tiff.ShortValue(*entry);
  }
  if (const auto pointer = tiff.FindEntry(*first, kExifDirectoryTag, kExifDirectoryShape)) {
    if (const auto taken = tiff.FindEntry(tiff.LongValue(*pointer), kTakenAtTag, kTakenAtShape)) {
      tags.takenAt = tiff.Ascii(*taken);
    }
  }
  if (const auto pointer = tiff.FindEntry(*first, kGpsDirectoryTag, kGpsDirectoryShape)) {
    tags.position = ReadPosition(tiff, tiff.LongValue(*pointer));
  }
  return tags;
}

PhotoTags ReadExifTags(std::span<const std::uint8_t> segment) {
  if (segment.size() < kSignatureSize || std::memcmp(segment.data(), "Exif\0\0", kSignatureSize) != 0) return {};
  return ReadTiffTags(segment.subspan(kSignatureSize));
}

}  // namespace dalvane::core
