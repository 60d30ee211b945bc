// The boxes are walked down to the meta box's item list (iinf), item
// locations (iloc), item data (idat) and item properties (iprp, ipco). A
// grid or overlay item's own data gives its canvas; each hvcC record's NAL
// units are read far enough to reach a sequence parameter set's picture
// size, every field before it skipped by its coded length, as a decoder
// reads it.
#include "saver/core/library/HeifClaims.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace dalvane::core {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr int kSequenceParameterSet = 33;
constexpr std::size_t kConfigurationHeader = 23;  // hvcC's fixed fields, up to its count of arrays
constexpr int kProfileBits = 88;                  // profile space, tier, profile, flags
constexpr int kLevelBits = 8;
constexpr int kMaxSubLayers = 8;
constexpr int kFromTheFile = 0, kFromItemData = 1;  // iloc's construction methods
constexpr int kNowhere = -1;

// Big-endian fields from a box's body, noting when it runs short.
class Fields {
 public:
  explicit Fields(Bytes data) : m_data(data) {}
  // A field of 0 to 8 bytes (iloc's sizes may be 0, 4 or 8).
  std::uint64_t Read(unsigned bytes) {
    if (bytes > 8 || m_data.size() - m_at < bytes) {
      m_short = true;
      m_at = m_data.size();
      return 0;
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = value << 8 | m_data[m_at++];
    return value;
  }
  std::string_view Type() {
    if (m_data.size() - m_at < 4) {
      m_short = true;
      return {};
    }
    const std::string_view type(reinterpret_cast<const char*>(m_data.data() + m_at), 4);
    m_at += 4;
    return type;
  }
  bool Ok() const { return !m_short; }

 private:
  Bytes m_data;
  std::size_t m_at = 0;
  bool m_short = false;
};

// Calls `each(type, body)` for the boxes that fill `data`. False when one
// claims more than is left, which libheif refuses too.
template <class Each>
bool ForEachBox(Bytes data, Each each) {
  while (!data.empty()) {
    Fields header(data);
    std::uint64_t size = header.Read(4);
    const std::string_view type = header.Type();
    std::size_t used = 8;
    if (size == 1) {
      size = header.Read(8);
      used = 16;
    } else if (size == 0) {
      size = data.size();  // to the end of the file
    }
    if (!header.Ok() || size < used || size > data.size()) return false;
    each(type, data.subspan(used, static_cast<std::size_t>(size) - used));
    data = data.subspan(static_cast<std::size_t>(size));
  }
  return true;
}

// An RBSP read bit by bit, its emulation prevention bytes taken out first.
class Bits {
 public:
  explicit Bits(Bytes nal) {
    int zeros = 0;
    for (const std::uint8_t byte : nal) {
      if (zeros >= 2 && byte == 3) {
        zeros = 0;
        continue;
      }
      zeros = byte == 0 ? zeros + 1 : 0;
      m_bytes.push_back(byte);
    }
  }
  std::uint32_t Read(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }
  void Skip(int count) { m_at += static_cast<std::size_t>(count); }
  // ue(v): leading zeros, a one, then as many bits again.
  std::uint32_t Golomb() {
    int zeros = 0;
    while (Ok() && Bit() == 0) {
      if (++zeros > 31) m_failed = true;
    }
    if (!Ok()) return 0;
    const std::uint64_t value = (std::uint64_t{1} << zeros) - 1 + Read(zeros);
    if (value > UINT32_MAX) m_failed = true;
    return static_cast<std::uint32_t>(value);
  }
  bool Ok() const { return !m_failed && m_at <= m_bytes.size() * 8; }

 private:
  std::uint32_t Bit() {
    if (m_at >= m_bytes.size() * 8) {
      m_failed = true;
      return 0;
    }
    const std::uint32_t bit = m_bytes[m_at / 8] >> (7 - m_at % 8) & 1u;
    ++m_at;
    return bit;
  }

  std::vector<std::uint8_t> m_bytes;
  std::size_t m_at = 0;
  bool m_failed = false;
};

// The profile, tier and level of the stream and of each of its sub-layers.
void SkipProfileTierLevel(Bits& bits, int subLayers) {
  bits.Skip(kProfileBits + kLevelBits);
  bool profile[kMaxSubLayers] = {}, level[kMaxSubLayers] = {};
  for (int i = 0; i < subLayers; ++i) {
    profile[i] = bits.Read(1) != 0;
    level[i] = bits.Read(1) != 0;
  }
  if (subLayers > 0) bits.Skip(2 * (kMaxSubLayers - subLayers));
  for (int i = 0; i < subLayers; ++i) {
    if (profile[i]) bits.Skip(kProfileBits);
    if (level[i]) bits.Skip(kLevelBits);
  }
}

std::uint32_t Big16(Bytes data, std::size_t at) { return std::uint32_t{data[at]} << 8 | data[at + 1]; }

// The largest picture of the parameter sets in one hvcC record.
std::optional<std::uint64_t> LargestInRecord(Bytes record) {
  if (record.size() < kConfigurationHeader) return std::nullopt;
  const unsigned arrays = record[kConfigurationHeader - 1];
  std::size_t at = kConfigurationHeader;
  std::uint64_t largest = 0;
  for (unsigned a = 0; a < arrays; ++a) {
    if (record.size() - at < 3) return std::nullopt;
    const unsigned units = Big16(record, at + 1);  // after the array's own type
    at += 3;
    for (unsigned u = 0; u < units; ++u) {
      if (record.size() - at < 2) return std::nullopt;
      const std::size_t length = Big16(record, at);
      at += 2;
      if (record.size() - at < length) return std::nullopt;
      const Bytes nal = record.subspan(at, length);
      at += length;
      // The unit's own header says what it is, whatever array holds it.
      if (nal.empty() || (nal[0] >> 1 & 0x3F) != kSequenceParameterSet) continue;
      const std::optional<HevcPictureSize> size = ReadSequenceParameterSet(nal);
      if (!size) return std::nullopt;
      largest = std::max(largest, std::uint64_t{size->width} * size->height);
    }
  }
  return largest;
}

struct Location {
  std::int64_t method = kFromTheFile;
  std::uint64_t offset = 0;  // of the first extent, base offset included
  std::uint64_t length = 0;  // 0: to the end
};

// What the meta box says that the sizes depend on.
struct Meta {
  std::vector<std::pair<std::uint64_t, std::string_view>> items;  // id, type
  std::map<std::uint64_t, Location> locations;
  Bytes itemData;
  bool itemDataSeen = false;
  std::vector<Bytes> hevcRecords;
  bool readable = true;
};

void ReadItemInfo(Bytes body, Meta& meta) {
  Fields fields(body);
  const std::uint64_t version = fields.Read(1);
  fields.Read(3);
  fields.Read(version == 0 ? 2 : 4);  // the count, which the boxes themselves give
  if (!fields.Ok()) meta.readable = false;
  const bool whole = ForEachBox(body.subspan(std::min<std::size_t>(body.size(), version == 0 ? 6 : 8)),
                                [&](std::string_view type, Bytes entry) {
    if (type != "infe") return;
    Fields info(entry);
    const std::uint64_t infoVersion = info.Read(1);
    info.Read(3);
    if (infoVersion < 2) return;  // the old form names no item type
    const std::uint64_t id = info.Read(infoVersion == 2 ? 2 : 4);
    info.Read(2);  // protection
    const std::string_view itemType = info.Type();
    if (info.Ok()) meta.items.emplace_back(id, itemType);
  });
  if (!whole) meta.readable = false;
}

void ReadItemLocations(Bytes body, Meta& meta) {
  Fields fields(body);
  const std::uint64_t version = fields.Read(1);
  fields.Read(3);
  const std::uint64_t sizes = fields.Read(1);
  const unsigned offsetSize = static_cast<unsigned>(sizes >> 4), lengthSize = static_cast<unsigned>(sizes & 15);
  const std::uint64_t moreSizes = fields.Read(1);
  const unsigned baseSize = static_cast<unsigned>(moreSizes >> 4);
  const unsigned indexSize = version == 1 || version == 2 ? static_cast<unsigned>(moreSizes & 15) : 0;
  const unsigned idSize = version < 2 ? 2 : 4;
  const std::uint64_t count = fields.Read(idSize);
  for (std::uint64_t i = 0; i < count && fields.Ok(); ++i) {
    const std::uint64_t id = fields.Read(idSize);
    Location location;
    if (version == 1 || version == 2) location.method = static_cast<std::int64_t>(fields.Read(2) & 15);
    fields.Read(2);  // data reference
    const std::uint64_t base = fields.Read(baseSize);
    const std::uint64_t extents = fields.Read(2);
    for (std::uint64_t e = 0; e < extents && fields.Ok(); ++e) {
      fields.Read(indexSize);
      const std::uint64_t offset = fields.Read(offsetSize);
      const std::uint64_t length = fields.Read(lengthSize);
      if (e == 0) {
        // An offset past what 64 bits hold points nowhere.
        location.method = offset > UINT64_MAX - base ? kNowhere : location.method;
        location.offset = base + offset;
        location.length = length;
      }
    }
    meta.locations[id] = location;
  }
  if (!fields.Ok()) meta.readable = false;
}

Meta ReadMeta(Bytes body) {
  Meta meta;
  if (body.size() < 4) {
    meta.readable = false;
    return meta;
  }
  const auto properties = [&](std::string_view type, Bytes property) {
    if (type == "hvcC") meta.hevcRecords.push_back(property);
  };
  const auto itemProperties = [&](std::string_view type, Bytes box) {
    if (type == "ipco" && !ForEachBox(box, properties)) meta.readable = false;
  };
  // The meta box has a version and flags before its children.
  const bool whole = ForEachBox(body.subspan(4), [&](std::string_view type, Bytes box) {
    if (type == "iinf") ReadItemInfo(box, meta);
    if (type == "iloc") ReadItemLocations(box, meta);
    // libheif reads its items from the first item data box; so does this.
    if (type == "idat" && !std::exchange(meta.itemDataSeen, true)) meta.itemData = box;
    if (type == "iprp" && !ForEachBox(box, itemProperties)) meta.readable = false;
  });
  if (!whole) meta.readable = false;
  return meta;
}

// The first extent of an item's data, in the file or in the meta box's own
// item data; nothing where it lies outside them.
std::optional<Bytes> ItemData(const Meta& meta, std::uint64_t id, Bytes file) {
  const auto found = meta.locations.find(id);
  if (found == meta.locations.end()) return std::nullopt;
  const Location& location = found->second;
  Bytes from;
  if (location.method == kFromTheFile) from = file;
  else if (location.method == kFromItemData) from = meta.itemData;
  else return std::nullopt;
  if (location.offset > from.size()) return std::nullopt;
  const Bytes rest = from.subspan(static_cast<std::size_t>(location.offset));
  if (location.length == 0) return rest;
  if (location.length > rest.size()) return std::nullopt;
  return rest.first(static_cast<std::size_t>(location.length));
}

// The canvas a grid or an overlay describes: a version, flags, then the
// tiles' rows and columns (grid) or four fill values (overlay), then its
// width and height, in 32 bits where the first flag says so.
std::optional<std::uint64_t> CanvasOf(std::string_view type, Bytes data) {
  Fields fields(data);
  fields.Read(1);
  const unsigned sideBytes = (fields.Read(1) & 1) != 0 ? 4 : 2;
  fields.Read(type == "grid" ? 2 : 8);
  const std::uint64_t width = fields.Read(sideBytes);
  const std::uint64_t height = fields.Read(sideBytes);
  if (!fields.Ok()) return std::nullopt;
  return width * height;
}

}  // namespace

std::optional<HevcPictureSize> ReadSequenceParameterSet(Bytes nal) {
  if (nal.size() < 2) return std::nullopt;
  Bits bits(nal.subspan(2));
  bits.Skip(4);  // the video parameter set's id
  const int subLayers = static_cast<int>(bits.Read(3));
  bits.Skip(1);  // temporal id nesting
  SkipProfileTierLevel(bits, subLayers);
  bits.Golomb();                         // this set's id
  if (bits.Golomb() == 3) bits.Skip(1);  // 4:4:4 may code its planes apart
  HevcPictureSize size;
  size.width = bits.Golomb();
  size.height = bits.Golomb();
  if (!bits.Ok()) return std::nullopt;
  return size;
}

std::optional<std::uint64_t> LargestClaimedPicture(Bytes file) {
  std::optional<Meta> meta;
  // A box after the meta box cut short (a file not yet whole) leaves what
  // it said standing; one before it leaves nothing known.
  const bool whole = ForEachBox(file, [&](std::string_view type, Bytes body) {
    if (type == "meta" && !meta) meta = ReadMeta(body);
  });
  if (!meta) return whole ? std::optional<std::uint64_t>(0) : std::nullopt;
  if (!meta->readable) return std::nullopt;
  std::uint64_t largest = 0;
  for (const Bytes record : meta->hevcRecords) {
    const std::optional<std::uint64_t> coded = LargestInRecord(record);
    if (!coded) return std::nullopt;
    largest = std::max(largest, *coded);
  }
  for (const auto& [id, type] : meta->items) {
    if (type != "grid" && type != "iovl") continue;
    const std::optional<Bytes> data = ItemData(*meta, id, file);
    const std::optional<std::uint64_t> canvas = data ? CanvasOf(type, *data) : std::nullopt;
    if (!canvas) return std::nullopt;
    largest = std::max(largest, *canvas);
  }
  return largest;
}

}  // namespace dalvane::core
