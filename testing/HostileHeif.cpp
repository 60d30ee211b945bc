#include "testing/HostileHeif.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace dalvane::test {
namespace {

using ByteSpan = std::span<const std::uint8_t>;

void Put(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t Get(ByteSpan bytes, std::size_t at, int count) {
  if (at + static_cast<std::size_t>(count) > bytes.size()) throw std::runtime_error("read past the end");
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

Bytes Join(std::initializer_list<ByteSpan> parts) {
  Bytes out;
  for (const ByteSpan part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Box(std::string_view type, ByteSpan body) {
  Bytes out;
  Put(out, body.size() + 8, 4);
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes FullBox(std::string_view type, int version, ByteSpan body) {
  const Bytes head{static_cast<std::uint8_t>(version), 0, 0, 0};
  return Box(type, Join({head, body}));
}

// The boxes laid side by side in `bytes`: type and body, size 0 and
// 64-bit sizes left out (libheif's encoders write neither).
struct Found {
  std::string type;
  ByteSpan body;
};
std::vector<Found> Boxes(ByteSpan bytes) {
  std::vector<Found> boxes;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const std::uint64_t size = Get(bytes, at, 4);
    if (size < 8 || at + size > bytes.size()) throw std::runtime_error("box out of bounds");
    boxes.push_back({std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8),
                     bytes.subspan(at + 8, size - 8)});
    at += size;
  }
  return boxes;
}

ByteSpan Child(ByteSpan bytes, std::string_view type) {
  for (const Found& box : Boxes(bytes)) {
    if (box.type == type) return box.body;
  }
  throw std::runtime_error("no " + std::string(type) + " box");
}

// What a real encode of one small picture gives: its coded data and its
// codec's configuration box (hvcC or av1C), whole.
struct CodedPicture {
  Bytes data;
  Bytes configuration;
};

CodedPicture Coded(const HeifImage& image, const HeifOptions& options) {
  const Bytes file = EncodeHeif({image}, options);
  const ByteSpan meta = Child(file, "meta").subspan(4);
  // The one item's one extent, in the file (construction method 0).
  const ByteSpan iloc = Child(meta, "iloc");
  const int version = iloc[0];
  const int offsetSize = iloc[4] >> 4, lengthSize = iloc[4] & 15, baseSize = iloc[5] >> 4;
  std::size_t at = 6;
  const int idSize = version < 2 ? 2 : 4;
  const std::uint64_t items = Get(iloc, at, idSize);
  at += static_cast<std::size_t>(idSize);
  if (items != 1) throw std::runtime_error("one item expected");
  at += static_cast<std::size_t>(idSize) + (version >= 1 ? 2 : 0) + 2;
  const std::uint64_t base = Get(iloc, at, baseSize);
  at += static_cast<std::size_t>(baseSize);
  if (Get(iloc, at, 2) != 1) throw std::runtime_error("one extent expected");
  at += 2;
  const std::uint64_t offset = base + Get(iloc, at, offsetSize);
  const std::uint64_t length = Get(iloc, at + static_cast<std::size_t>(offsetSize), lengthSize);
  CodedPicture picture;
  picture.data.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                      file.begin() + static_cast<std::ptrdiff_t>(offset + length));
  const std::string_view configuration = options.codec == HeifCodec::Hevc ? "hvcC" : "av1C";
  picture.configuration = Box(configuration, Child(Child(Child(meta, "iprp"), "ipco"), configuration));
  return picture;
}

CodedPicture RealPicture(HeifCodec codec) {
  HeifImage image{64, 64, Bytes(64 * 64 * 4, 0)};
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = static_cast<std::uint8_t>(i / 4 % 64 * 4);
    image.rgba[i + 1] = static_cast<std::uint8_t>(i / 256 * 4);
    image.rgba[i + 3] = 255;
  }
  HeifOptions options;
  options.codec = codec;
  return Coded(image, options);
}

// A HEIF file written from its parts. Items are numbered from 1 in order;
// data kept in the meta box goes in its item data boxes.
struct Item {
  std::string type;
  Bytes data;
  bool inMeta = false;
  std::vector<int> properties;  // 1-based places in the property boxes
  std::vector<std::uint16_t> tiles;  // dimg references
};

Bytes ItemInfo(const std::vector<Item>& items) {
  Bytes entries;
  Put(entries, items.size(), 2);
  for (std::size_t i = 0; i < items.size(); ++i) {
    Bytes entry;
    Put(entry, i + 1, 2);
    Put(entry, 0, 2);
    entry.insert(entry.end(), items[i].type.begin(), items[i].type.end());
    entry.push_back(0);
    const Bytes box = FullBox("infe", 2, entry);
    entries.insert(entries.end(), box.begin(), box.end());
  }
  return FullBox("iinf", 0, entries);
}

Bytes References(const std::vector<Item>& items) {
  Bytes body;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].tiles.empty()) continue;
    Bytes reference;
    Put(reference, i + 1, 2);
    Put(reference, items[i].tiles.size(), 2);
    for (const std::uint16_t tile : items[i].tiles) Put(reference, tile, 2);
    const Bytes box = Box("dimg", reference);
    body.insert(body.end(), box.begin(), box.end());
  }
  return body.empty() ? Bytes{} : FullBox("iref", 0, body);
}

Bytes Associations(const std::vector<Item>& items) {
  Bytes body;
  Put(body, items.size(), 4);
  for (std::size_t i = 0; i < items.size(); ++i) {
    Put(body, i + 1, 2);
    body.push_back(static_cast<std::uint8_t>(items[i].properties.size()));
    for (const int property : items[i].properties) body.push_back(static_cast<std::uint8_t>(0x80 | property));
  }
  return FullBox("ipma", 0, body);
}

// Offsets of 4 bytes, lengths of 4, no base: the meta box's size does not
// depend on where the data lands.
Bytes Locations(const std::vector<Item>& items, std::uint64_t fileDataAt) {
  Bytes body{0x44, 0x00};
  Put(body, items.size(), 2);
  std::uint64_t inMeta = 0, inFile = fileDataAt;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Put(body, i + 1, 2);
    Put(body, items[i].inMeta ? 1 : 0, 2);
    Put(body, 0, 2);
    Put(body, 1, 2);
    std::uint64_t& at = items[i].inMeta ? inMeta : inFile;
    Put(body, at, 4);
    Put(body, items[i].data.size(), 4);
    at += items[i].data.size();
  }
  return FullBox("iloc", 1, body);
}

Bytes Spatial(std::uint32_t width, std::uint32_t height) {
  Bytes body;
  Put(body, width, 4);
  Put(body, height, 4);
  return FullBox("ispe", 0, body);
}

Bytes Write(std::string_view brand, const std::vector<Item>& items, const std::vector<Bytes>& properties,
            std::uint16_t primary, const std::vector<Bytes>& itemDataBoxes = {}) {
  Bytes fileType(brand.begin(), brand.end());
  Put(fileType, 0, 4);
  fileType.insert(fileType.end(), {'m', 'i', 'f', '1'});
  fileType.insert(fileType.end(), brand.begin(), brand.end());
  Bytes handler(4, 0);
  handler.insert(handler.end(), {'p', 'i', 'c', 't'});
  handler.resize(handler.size() + 13, 0);
  Bytes propertyBoxes;
  for (const Bytes& property : properties) propertyBoxes.insert(propertyBoxes.end(), property.begin(), property.end());
  Bytes metaData, fileData;
  for (const Item& item : items) (item.inMeta ? metaData : fileData).insert((item.inMeta ? metaData : fileData).end(), item.data.begin(), item.data.end());
  std::vector<Bytes> dataBoxes = itemDataBoxes;
  if (dataBoxes.empty() && !metaData.empty()) dataBoxes.push_back(metaData);
  const auto meta = [&](std::uint64_t fileDataAt) {
    Bytes primaryItem;
    Put(primaryItem, primary, 2);
    Bytes body = Join({FullBox("hdlr", 0, handler), FullBox("pitm", 0, primaryItem), ItemInfo(items), References(items),
                       Box("iprp", Join({Box("ipco", propertyBoxes), Associations(items)})),
                       Locations(items, fileDataAt)});
    for (const Bytes& data : dataBoxes) {
      const Bytes box = Box("idat", data);
      body.insert(body.end(), box.begin(), box.end());
    }
    return FullBox("meta", 0, body);
  };
  const Bytes head = Join({Box("ftyp", fileType), meta(0)});
  return Join({Box("ftyp", fileType), meta(head.size() + 8), Box("mdat", fileData)});
}

// Bits read and written most significant first, as both codecs' headers are.
struct BitReader {
  ByteSpan bytes;
  std::size_t at = 0;
  unsigned Bit() {
    if (at / 8 >= bytes.size()) throw std::runtime_error("header cut short");
    const unsigned bit = bytes[at / 8] >> (7 - at % 8) & 1;
    ++at;
    return bit;
  }
  std::uint64_t Bits(int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }
  std::uint32_t Golomb() {
    int zeros = 0;
    while (Bit() == 0) ++zeros;
    return static_cast<std::uint32_t>((std::uint64_t{1} << zeros) - 1 + Bits(zeros));
  }
};

struct BitWriter {
  Bytes bytes;
  int used = 0;
  void Bit(unsigned bit) {
    if (used == 0) bytes.push_back(0);
    bytes.back() |= static_cast<std::uint8_t>(bit << (7 - used));
    used = (used + 1) % 8;
  }
  void Bits(std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) Bit(static_cast<unsigned>(value >> i & 1));
  }
  void Golomb(std::uint32_t value) {
    const std::uint64_t coded = std::uint64_t{value} + 1;
    int length = 0;
    while ((coded >> length) > 1) ++length;
    Bits(0, length);
    Bits(coded, length + 1);
  }
  // The rest of `reader`'s bits up to its stop bit, then the stop bit and
  // zeros to the byte's end.
  void Rest(BitReader& reader) {
    std::size_t stop = reader.bytes.size() * 8;
    while (stop > reader.at && (reader.bytes[(stop - 1) / 8] >> (7 - (stop - 1) % 8) & 1) == 0) --stop;
    while (reader.at + 1 < stop) Bit(reader.Bit());
    Bit(1);
  }
};

// An HEVC parameter set's payload without, and with, the bytes that keep start codes out.
Bytes Unescaped(ByteSpan nal) {
  Bytes out;
  int zeros = 0;
  for (const std::uint8_t byte : nal) {
    if (zeros == 2 && byte == 3) {
      zeros = 0;
      continue;
    }
    out.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return out;
}

Bytes Escaped(ByteSpan payload) {
  Bytes out;
  int zeros = 0;
  for (const std::uint8_t byte : payload) {
    if (zeros == 2 && byte <= 3) {
      out.push_back(3);
      zeros = 0;
    }
    out.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return out;
}

// The sequence parameter set with another picture size, all else kept.
Bytes ResizedSequenceParameterSet(ByteSpan nal, std::uint32_t width, std::uint32_t height) {
  const Bytes payload = Unescaped(nal.subspan(2));
  BitReader in{payload};
  BitWriter out;
  out.Bits(in.Bits(4), 4);
  const auto subLayers = static_cast<int>(in.Bits(3));
  out.Bits(static_cast<std::uint64_t>(subLayers), 3);
  out.Bit(in.Bit());
  for (int i = 0; i < 96; ++i) out.Bit(in.Bit());  // the general profile and level
  if (subLayers != 0) throw std::runtime_error("sub-layers not expected");
  out.Golomb(in.Golomb());
  const std::uint32_t chroma = in.Golomb();
  out.Golomb(chroma);
  if (chroma == 3) out.Bit(in.Bit());
  (void)in.Golomb();
  (void)in.Golomb();
  out.Golomb(width);
  out.Golomb(height);
  out.Rest(in);
  return Join({nal.subspan(0, 2), Escaped(out.bytes)});
}

// The parameter sets of an hvcC record, in its order (VPS, SPS, PPS).
std::vector<Bytes> ParameterSets(ByteSpan hvcC) {
  std::vector<Bytes> units;
  const ByteSpan body = hvcC.subspan(8);
  std::size_t at = 23;
  for (std::uint64_t arrays = body[22]; arrays > 0; --arrays) {
    const std::uint64_t count = Get(body, at + 1, 2);
    at += 3;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t size = Get(body, at, 2);
      units.emplace_back(body.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                         body.begin() + static_cast<std::ptrdiff_t>(at + 2 + size));
      at += 2 + size;
    }
  }
  return units;
}

int NalType(const Bytes& unit) { return unit.at(0) >> 1 & 0x3F; }

Bytes Leb128(std::uint64_t value) {
  Bytes out;
  do {
    std::uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out.push_back(byte);
  } while (value != 0);
  return out;
}

std::uint64_t ReadLeb128(ByteSpan bytes, std::size_t& at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint8_t byte = bytes[at++];
    value |= std::uint64_t{byte & 0x7Fu} << (7 * i);
    if ((byte & 0x80) == 0) break;
  }
  return value;
}

// An AV1 sequence header OBU's payload with another largest frame, all else kept.
Bytes ResizedSequenceHeader(ByteSpan payload, std::uint32_t width, std::uint32_t height) {
  BitReader in{payload};
  BitWriter out;
  const auto copy = [&](int count) {
    const std::uint64_t value = in.Bits(count);
    out.Bits(value, count);
    return value;
  };
  copy(3);  // profile
  copy(1);  // still picture
  if (copy(1) == 1) {
    copy(5);  // level
  } else {
    if (copy(1) != 0) throw std::runtime_error("timing info not expected");
    const bool delays = copy(1) == 1;
    const std::uint64_t points = copy(5) + 1;
    for (std::uint64_t i = 0; i < points; ++i) {
      copy(12);
      if (copy(5) > 7) copy(1);
      if (delays && copy(1) == 1) copy(4);
    }
  }
  const auto widthBits = static_cast<int>(in.Bits(4)) + 1;
  const auto heightBits = static_cast<int>(in.Bits(4)) + 1;
  (void)in.Bits(widthBits);
  (void)in.Bits(heightBits);
  out.Bits(15, 4);
  out.Bits(15, 4);
  out.Bits(width - 1, 16);
  out.Bits(height - 1, 16);
  out.Rest(in);
  return out.bytes;
}

// The OBUs of `data` with every sequence header resized.
Bytes WithResizedSequenceHeaders(ByteSpan data, std::uint32_t width, std::uint32_t height) {
  Bytes out;
  for (std::size_t at = 0; at < data.size();) {
    const std::uint8_t header = data[at];
    const std::size_t start = at++;
    if ((header & 0x04) != 0) ++at;  // extension
    if ((header & 0x02) == 0) throw std::runtime_error("OBU without a size");
    const std::size_t headerEnd = at;
    const std::uint64_t size = ReadLeb128(data, at);
    const ByteSpan payload = data.subspan(at, size);
    at += size;
    if ((header >> 3 & 0x0F) != 1) {
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    const Bytes resized = ResizedSequenceHeader(payload, width, height);
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(headerEnd));
    const Bytes length = Leb128(resized.size());
    out.insert(out.end(), length.begin(), length.end());
    out.insert(out.end(), resized.begin(), resized.end());
  }
  return out;
}

Bytes GridData(std::uint32_t width, std::uint32_t height, int rows = 1, int columns = 1) {
  Bytes data{0, 1, static_cast<std::uint8_t>(rows - 1), static_cast<std::uint8_t>(columns - 1)};  // 32-bit sides
  Put(data, width, 4);
  Put(data, height, 4);
  return data;
}

}  // namespace

Bytes HeicWithParameterSetsInItsData() {
  const CodedPicture real = RealPicture(HeifCodec::Hevc);
  Bytes data;
  for (const Bytes& unit : ParameterSets(real.configuration)) {
    const Bytes written = NalType(unit) == 33 ? ResizedSequenceParameterSet(unit, 16384, 16384) : unit;
    Put(data, written.size(), 4);
    data.insert(data.end(), written.begin(), written.end());
  }
  data.insert(data.end(), real.data.begin(), real.data.end());
  return Write("heic", {{"hvc1", data, false, {1, 2}, {}}}, {real.configuration, Spatial(64, 64)}, 1);
}

Bytes HeicGridChain(int depth) {
  const CodedPicture real = RealPicture(HeifCodec::Hevc);
  std::vector<Item> items{{"hvc1", real.data, false, {1, 2}, {}}};
  for (int i = 0; i < depth; ++i) {
    items.push_back({"grid", GridData(64, 64), true, {2}, {static_cast<std::uint16_t>(items.size())}});
  }
  return Write("heic", items, {real.configuration, Spatial(64, 64)}, static_cast<std::uint16_t>(items.size()));
}

Bytes AvifWithHugeSequenceHeader() {
  const CodedPicture real = RealPicture(HeifCodec::Av1);
  const ByteSpan record = std::span(real.configuration).subspan(8);
  const Bytes configuration =
      Box("av1C", Join({record.subspan(0, 4), WithResizedSequenceHeaders(record.subspan(4), 32768, 32768)}));
  return Write("avif", {{"av01", WithResizedSequenceHeaders(real.data, 32768, 32768), false, {1, 2}, {}}},
               {configuration, Spatial(64, 64)}, 1);
}

Bytes HeicWithTwoItemDataBoxes() {
  const CodedPicture real = RealPicture(HeifCodec::Hevc);
  const std::vector<Item> items{{"hvc1", real.data, false, {1, 2}, {}},
                                {"grid", GridData(64, 64), true, {2}, {1}}};
  return Write("heic", items, {real.configuration, Spatial(64, 64)}, 2,
               {GridData(32000, 32000), GridData(64, 64)});
}

Bytes HeicGridOfTiles(const HeifImage& picture, int tile) {
  const int columns = (picture.width + tile - 1) / tile, rows = (picture.height + tile - 1) / tile;
  HeifOptions options;
  options.fast = true;
  std::vector<Item> items;
  Bytes configuration;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      HeifImage part{tile, tile, Bytes(static_cast<std::size_t>(tile) * tile * 4, 0)};
      for (int y = 0; y < tile; ++y) {
        for (int x = 0; x < tile; ++x) {
          const int sourceX = std::min(picture.width - 1, column * tile + x);
          const int sourceY = std::min(picture.height - 1, row * tile + y);
          std::copy_n(picture.rgba.begin() + (static_cast<std::ptrdiff_t>(sourceY) * picture.width + sourceX) * 4, 4,
                      part.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * tile + x) * 4);
        }
      }
      CodedPicture coded = Coded(part, options);
      // Tiles of one size and one encoder share their parameter sets.
      if (configuration.empty()) configuration = coded.configuration;
      items.push_back({"hvc1", std::move(coded.data), false, {1, 2}, {}});
    }
  }
  std::vector<std::uint16_t> tiles;
  for (std::size_t i = 1; i <= items.size(); ++i) tiles.push_back(static_cast<std::uint16_t>(i));
  items.push_back({"grid", GridData(static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height), rows, columns),
                   true, {3}, tiles});
  return Write("heic", items,
               {configuration, Spatial(static_cast<std::uint32_t>(tile), static_cast<std::uint32_t>(tile)),
                Spatial(static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height))},
               static_cast<std::uint16_t>(items.size()));
}

std::vector<HostileFile> HostileHeifFiles() {
  return {{"parameter-sets-in-the-item-data", HeicWithParameterSetsInItsData()},
          {"chain-of-500-grids", HeicGridChain(500)},
          {"av1-sequence-header-of-32768", AvifWithHugeSequenceHeader()},
          {"two-item-data-boxes", HeicWithTwoItemDataBoxes()}};
}

}  // namespace dalvane::test
