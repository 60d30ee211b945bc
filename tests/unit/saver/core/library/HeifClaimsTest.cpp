// The sizes a HEIF file claims, on files put together here box by box:
// grid and overlay canvases in the item data or the file, HEVC parameter
// sets with their bits laid out by hand, and the ways each can be cut short.
#include "saver/core/library/HeifClaims.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes Box(const std::string& type, const Bytes& body) {
  Bytes out;
  Put(out, body.size() + 8, 4);
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A box with a version and flags before its body.
Bytes FullBox(const std::string& type, int version, const Bytes& body) {
  Bytes withVersion{static_cast<std::uint8_t>(version), 0, 0, 0};
  withVersion.insert(withVersion.end(), body.begin(), body.end());
  return Box(type, withVersion);
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// An item list of one item, id 1, of this type.
Bytes ItemInfo(const std::string& type) {
  Bytes entry;
  Put(entry, 1, 2);  // id
  Put(entry, 0, 2);  // protection
  entry.insert(entry.end(), type.begin(), type.end());
  entry.push_back(0);  // its name, empty
  Bytes list;
  Put(list, 1, 2);
  return FullBox("iinf", 0, Join({list, FullBox("infe", 2, entry)}));
}

// Item 1's data: `length` bytes at `base` + `offset` of the item data box
// (method 1) or of the file (method 0).
Bytes ItemLocation(int method, std::uint32_t offset, std::uint32_t length, std::uint64_t base = 0) {
  Bytes body{0x44, 0x80};  // offsets and lengths of 4 bytes, a base offset of 8
  Put(body, 1, 2);         // one item
  Put(body, 1, 2);         // its id
  Put(body, method, 2);
  Put(body, 0, 2);  // data reference
  Put(body, base, 8);
  Put(body, 1, 2);  // one extent
  Put(body, offset, 4);
  Put(body, length, 4);
  return FullBox("iloc", 1, body);
}

Bytes Grid(std::uint32_t width, std::uint32_t height, bool wide) {
  Bytes data{0, static_cast<std::uint8_t>(wide ? 1 : 0), 1, 1};  // 2 x 2 tiles
  Put(data, width, wide ? 4 : 2);
  Put(data, height, wide ? 4 : 2);
  return data;
}

Bytes Overlay(std::uint32_t width, std::uint32_t height) {
  Bytes data{0, 1};
  Put(data, 0, 8);  // the fill colour
  Put(data, width, 4);
  Put(data, height, 4);
  return data;
}

const Bytes kFileType = Box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'});

// A file whose one item, of this type, has `data` in the meta box.
Bytes WithItemData(const std::string& type, const Bytes& data, std::uint32_t claimedLength = 0,
                   std::uint64_t base = 0, std::uint32_t offset = 0) {
  const std::uint32_t length = claimedLength != 0 ? claimedLength : static_cast<std::uint32_t>(data.size());
  const Bytes location = ItemLocation(1, offset, length, base);
  return Join({kFileType, FullBox("meta", 0, Join({ItemInfo(type), location, Box("idat", data)}))});
}

// Bits written most significant first; ue(v) as a decoder reads it.
struct BitWriter {
  Bytes bytes;
  int used = 0;  // bits of the last byte
  void Bit(unsigned bit) {
    if (used == 0) bytes.push_back(0);
    bytes.back() |= static_cast<std::uint8_t>(bit << (7 - used));
    used = (used + 1) % 8;
  }
  void Bits(std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) Bit(static_cast<unsigned>(value >> i & 1));
  }
  void Zeros(int count) {
    for (int i = 0; i < count; ++i) Bit(0);
  }
  void Golomb(std::uint32_t value) {
    const std::uint64_t coded = std::uint64_t{value} + 1;
    int length = 0;
    while ((coded >> length) > 1) ++length;
    Bits(0, length);
    Bits(coded, length + 1);
  }
};

struct SubLayer {
  bool profile;
  bool level;
};

// A sequence parameter set NAL unit as an encoder writes it: its header,
// the fields up to the picture size, the stop bit, and the emulation
// prevention bytes that keep three-byte start codes out of it.
Bytes SequenceParameterSet(std::uint32_t width, std::uint32_t height, std::uint32_t chroma = 1,
                           std::vector<SubLayer> subLayers = {}) {
  BitWriter rbsp;
  rbsp.Bits(0, 4);  // video parameter set
  rbsp.Bits(subLayers.size(), 3);
  rbsp.Bits(1, 1);
  rbsp.Zeros(88 + 8);  // profile and level, all zero: emulation prevention needed
  for (const SubLayer& layer : subLayers) {
    rbsp.Bit(layer.profile);
    rbsp.Bit(layer.level);
  }
  if (!subLayers.empty()) rbsp.Bits(0, 2 * (8 - static_cast<int>(subLayers.size())));
  for (const SubLayer& layer : subLayers) {
    if (layer.profile) rbsp.Zeros(88);
    if (layer.level) rbsp.Bits(0x5A, 8);
  }
  rbsp.Golomb(0);
  rbsp.Golomb(chroma);
  if (chroma == 3) rbsp.Bit(0);
  rbsp.Golomb(width);
  rbsp.Golomb(height);
  rbsp.Bit(1);  // what follows is not read
  Bytes nal{0x42, 0x01};
  int zeros = 0;
  for (const std::uint8_t byte : rbsp.bytes) {
    if (zeros == 2 && byte <= 3) {
      nal.push_back(3);
      zeros = 0;
    }
    nal.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return nal;
}

// An hvcC record holding these NAL units in one array.
Bytes HevcRecord(const std::vector<Bytes>& units) {
  Bytes body(22, 0);
  body.push_back(1);     // one array
  body.push_back(0x21);  // of parameter sets
  Put(body, units.size(), 2);
  for (const Bytes& unit : units) {
    Put(body, unit.size(), 2);
    body.insert(body.end(), unit.begin(), unit.end());
  }
  return Box("hvcC", body);
}

Bytes WithProperties(const Bytes& properties) {
  return Join({kFileType, FullBox("meta", 0, Box("iprp", Box("ipco", properties)))});
}

// A grid whose data lies after the meta box, in a box of its own.
Bytes GridInTheFile(std::uint32_t width, std::uint32_t height) {
  const auto head = [](std::uint32_t offset) {
    return Join({kFileType, FullBox("meta", 0, Join({ItemInfo("grid"), ItemLocation(0, offset, 12)}))});
  };
  const std::size_t dataAt = head(0).size() + 8;  // past the data box's own header
  return Join({head(static_cast<std::uint32_t>(dataAt)), Box("mdat", Grid(width, height, true))});
}

// The bytes without their last `less`.
Bytes Cut(const Bytes& bytes, std::size_t less) {
  return Bytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(less));
}

TEST(HeifClaims, ReadsWhatCanvasesAndStreamsClaim) {
  const Bytes grid = Grid(640, 480, false);
  struct Case {
    const char* name;
    Bytes file;
    std::optional<std::uint64_t> claimed;
  };
  const Case cases[] = {
      {"grid of 16-bit sides", WithItemData("grid", grid), 640u * 480},
      {"grid of 32-bit sides", WithItemData("grid", Grid(70000, 70000, true)), 70000ull * 70000},
      {"grid in the file", GridInTheFile(2000, 1000), 2000u * 1000},
      {"overlay", WithItemData("iovl", Overlay(30000, 20000)), 30000ull * 20000},
      {"other items claim nothing", WithItemData("hvc1", Grid(70000, 70000, true)), 0},
      {"parameter set", WithProperties(HevcRecord({SequenceParameterSet(4032, 3024)})), 4032u * 3024},
      {"the largest of several", WithProperties(Join({HevcRecord({SequenceParameterSet(512, 512)}),
                                                      HevcRecord({SequenceParameterSet(16384, 16384)})})),
       16384ull * 16384},
      {"4:4:4 with sub-layers",
       WithProperties(HevcRecord({SequenceParameterSet(1000, 600, 3, {{true, false}, {false, true}, {true, true}})})),
       1000u * 600},
      {"no meta box", kFileType, 0},
      {"nothing at all", {}, 0},
      {"grid data cut short", WithItemData("grid", Bytes(grid.begin(), grid.begin() + 6)), std::nullopt},
      {"grid data past the item data", WithItemData("grid", grid, 40), std::nullopt},
      {"grid data at an offset past 64 bits", WithItemData("grid", grid, 0, UINT64_MAX, 1), std::nullopt},
      {"parameter set cut short", WithProperties(HevcRecord({Bytes{0x42, 0x01, 0x01, 0x00}})), std::nullopt},
      {"meta box cut short", Cut(WithItemData("grid", grid), 5), std::nullopt},
      {"item properties cut short", WithProperties({0, 0, 0, 50, 'h', 'v', 'c', 'C', 1}), std::nullopt},
      {"item locations cut short",
       Join({kFileType, FullBox("meta", 0, Join({ItemInfo("grid"), FullBox("iloc", 1, {0x44, 0x00, 0x00, 0x01})}))}),
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LargestClaimedPicture(c.file), c.claimed) << c.name;
}

// libheif reads an item's data from the first item data box: a second one
// after it, saying less, must not hide what the first claims.
TEST(HeifClaims, ReadsTheFirstOfTwoItemDataBoxes) {
  const Bytes twoBoxes =
      Join({kFileType, FullBox("meta", 0, Join({ItemInfo("grid"), ItemLocation(1, 0, 8),
                                                Box("idat", Grid(32000, 32000, false)), Box("idat", Grid(64, 64, false))}))});
  EXPECT_EQ(LargestClaimedPicture(twoBoxes), 32000ull * 32000);
}

TEST(HeifClaims, AFileCutAfterItsMetaBoxKeepsWhatItClaims) {
  const Bytes file = Join({WithItemData("grid", Grid(640, 480, false)), Box("mdat", Bytes(100, 7))});
  EXPECT_EQ(LargestClaimedPicture(Cut(file, 50)), 640u * 480);
}

TEST(HeifClaims, ReadsASequenceParameterSetsPictureSize) {
  struct Case {
    const char* name;
    Bytes nal;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  };
  const Case cases[] = {
      {"plain", SequenceParameterSet(64, 32), std::pair{64u, 32u}},
      {"large", SequenceParameterSet(16384, 8192), std::pair{16384u, 8192u}},
      {"sub-layers", SequenceParameterSet(1920, 1080, 1, {{true, true}, {false, false}}), std::pair{1920u, 1080u}},
      {"planes apart", SequenceParameterSet(320, 240, 3), std::pair{320u, 240u}},
      {"header alone", Bytes{0x42, 0x01}, std::nullopt},
      {"cut in the size", Cut(SequenceParameterSet(16384, 16384), 3), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<HevcPictureSize> got = ReadSequenceParameterSet(c.nal);
    ASSERT_EQ(got.has_value(), c.size.has_value()) << c.name;
    if (got) {
      EXPECT_EQ((std::pair{got->width, got->height}), *c.size) << c.name;
    }
  }
}

}  // namespace
}  // namespace dalvane::core
