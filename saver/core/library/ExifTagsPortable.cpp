// The TIFF structure inside the segment: a byte-order mark, the offset of
// the first directory, and in it 12-byte entries (tag, type, count, value
// or offset). The date lives in the EXIF sub-directory the first one points to.
#include "saver/core/library/ExifTags.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace dalvane::core {
namespace {

// Tags and type codes are compared as numbers already put in the file's byte order, so one set of
// constants serves both orders.
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kTakenAtTag = 0x9003;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLongType = 4;
constexpr std::uint16_t kAsciiType = 2;
constexpr std::size_t kSignatureSize = 6;  // "Exif\0\0"
constexpr std::size_t kEntrySize = 12;

// Reads numbers and entries out of a TIFF block it doesn't own, so the bytes must outlive it.
// ReadByteOrder has to succeed first, since the other reads depend on the order it sets. The entry
// accessors do no bounds check and must be given only positions that FindEntry returned.
class Tiff {
 public:
  explicit Tiff(std::span<const std::uint8_t> data) : m_data(data) {}

  bool ReadByteOrder() {
    // Eight bytes cover the mark, the number 42 and the first directory's offset.
    if (m_data.size() < 8) return false;
    if (m_data[0] == 'I' && m_data[1] == 'I') m_bigEndian = false;
    else if (m_data[0] == 'M' && m_data[1] == 'M') m_bigEndian = true;
    else return false;
    // Read only after the order is set: 42 comes out right only if the mark told the truth.
    return U16(2) == 42;
  }

  std::optional<std::uint32_t> Read32(std::size_t at) const {
    // Subtracting after the first comparison keeps the unsigned difference from wrapping when the
    // offset lies past the end.
    if (at > m_data.size() || m_data.size() - at < 4) return std::nullopt;
    return U32(at);
  }

  // The entry with this tag in the directory at `directory`.
  std::optional<std::size_t> FindEntry(std::uint32_t directory, std::uint16_t tag) const {
    if (directory > m_data.size() || m_data.size() - directory < 2) return std::nullopt;
    const std::size_t count = U16(directory);
    for (std::size_t i = 0; i < count; ++i) {
      // Entries follow the two-byte count: in a directory at 8, entry 1 starts at 8 + 2 + 12 = 22.
      const std::size_t entry = directory + 2 + i * kEntrySize;
      // The count comes from the file and may claim more entries than there are; the search ends
      // at the first that doesn't fit whole.
      if (entry + kEntrySize > m_data.size()) return std::nullopt;
      if (U16(entry) == tag) return entry;
    }
    return std::nullopt;
  }

  std::uint16_t Type(std::size_t entry) const { return U16(entry + 2); }
  std::uint32_t Count(std::size_t entry) const { return U32(entry + 4); }
  // A short fills the first two bytes of the four-byte value field in both orders. Read as 32
  // bits, a big-endian 6 would come out as 393216.
  std::uint16_t ShortValue(std::size_t entry) const { return U16(entry + 8); }
  std::uint32_t LongValue(std::size_t entry) const { return U32(entry + 8); }

  std::string Ascii(std::size_t entry) const {
    const std::uint32_t count = Count(entry);
    // Up to four bytes of text sit in the entry itself; longer text, such as a 20-byte date, is
    // stored elsewhere and the field holds its offset.
    const std::size_t at = count <= 4 ? entry + 8 : U32(entry + 8);
    if (at > m_data.size() || m_data.size() - at < count) return {};
    const auto* text = reinterpret_cast<const char*>(m_data.data() + at);
    // Stops at the first NUL, so the terminator is left out, and at count when there is none.
    return std::string(text, strnlen(text, count));
  }

 private:
  std::uint16_t U16(std::size_t at) const {
    return m_bigEndian ? static_cast<std::uint16_t>(m_data[at] << 8 | m_data[at + 1])
                       : static_cast<std::uint16_t>(m_data[at + 1] << 8 | m_data[at]);
  }
  std::uint32_t U32(std::size_t at) const {
    // The bytes 12 34 56 78 (hex) give 0x12345678 big-endian and 0x78563412 little-endian.
    const std::uint32_t high = m_bigEndian ? U16(at) : U16(at + 2);
    const std::uint32_t low = m_bigEndian ? U16(at + 2) : U16(at);
    return high << 16 | low;
  }

  std::span<const std::uint8_t> m_data;
  bool m_bigEndian = false;
};

}  // namespace

PhotoTags ReadExifTagsPortable(std::span<const std::uint8_t> segment) {
  PhotoTags tags;
  if (segment.size() < kSignatureSize || std::memcmp(segment.data(), "Exif\0\0", kSignatureSize) != 0) return tags;
  // Offsets in the TIFF structure count from its byte-order mark, so the signature is cut off
  // first.
  Tiff tiff(segment.subspan(kSignatureSize));
  if (!tiff.ReadByteOrder()) return tags;
  const std::optional<std::uint32_t> first = tiff.Read32(4);
  if (!first) return tags;
  if (const auto entry = tiff.FindEntry(*first, kOrientationTag); entry && tiff.Type(*entry) == kShortType) {
    const int value = tiff.ShortValue(*entry);
    // Values outside 1 to 8 leave the default orientation in place.
    if (value >= 1 && value <= 8) tags.orientation = value;
  }
  if (const auto pointer = tiff.FindEntry(*first, kExifDirectoryTag); pointer && tiff.Type(*pointer) == kLongType) {
    const auto taken = tiff.FindEntry(tiff.LongValue(*pointer), kTakenAtTag);
    if (taken && tiff.Type(*taken) == kAsciiType) tags.takenAt = tiff.Ascii(*taken);
  }
  return tags;
}

}  // namespace dalvane::core
