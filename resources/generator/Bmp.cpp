/*
 * Builds a whole uncompressed bitmap in memory, then writes it to disk in one go. Each WriteBmp
 * starts from the buffer that Headers returns and appends to it: the palette if there is one, then
 * the pixel rows. The offset and size fields are worked out before those bytes exist, so what is
 * appended has to match the numbers passed to Headers. A write that fails throws from Save.
 */
#include "Bmp.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace dalvane::resources {
namespace {

class LittleEndian {
 public:
  void U16(std::uint32_t v) { Bytes(v, 2); }
  void U32(std::uint32_t v) { Bytes(v, 4); }
  void U8(std::uint8_t v) { m_bytes.push_back(v); }
  std::size_t Size() const { return m_bytes.size(); }
  const std::vector<std::uint8_t>& Data() const { return m_bytes; }

 private:
  void Bytes(std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> m_bytes;
};

// File header and BITMAPINFOHEADER; rows are stored bottom-up.
LittleEndian Headers(int width, int height, int bitsPerPixel, std::uint32_t paletteEntries, std::uint32_t imageBytes) {
  // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes a palette
  // entry: 256 entries give 1078, none gives 54.
  const std::uint32_t offset = 14 + 40 + paletteEntries * 4;
  LittleEndian out;
  out.U8('B');
  out.U8('M');
  out.U32(offset + imageBytes);
  out.U32(0);
  out.U32(offset);
  out.U32(40);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);
  out.U16(static_cast<std::uint32_t>(bitsPerPixel));
  out.U32(0);  // BI_RGB
  out.U32(imageBytes);
  out.U32(2835);  // 72 dots an inch
  out.U32(2835);
  out.U32(paletteEntries);
  out.U32(0);
  return out;
}

void Save(const std::filesystem::path& path, const LittleEndian& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.Data().data()), static_cast<std::streamsize>(bytes.Size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteBmp(const std::filesystem::path& path, const IndexedPicture& picture) {
  // Each row in the file takes a multiple of 4 bytes: a width of 153 gives (153 + 3) / 4 * 4 =
  // 156, and the 3 extra bytes are written as zero.
  const int stride = (picture.width + 3) / 4 * 4;
  const auto entries = static_cast<std::uint32_t>(picture.palette.size());
  LittleEndian out = Headers(picture.width, picture.height, 8, entries, static_cast<std::uint32_t>(stride * picture.height));
  for (std::uint32_t colour : picture.palette) out.U32(colour);  // B G R 0 in the file
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) {
      out.U8(x < picture.width ? picture.indices[static_cast<std::size_t>(y * picture.width + x)] : 0);
    }
  }
  Save(path, out);
}

void WriteBmp(const std::filesystem::path& path, const AlphaPicture& picture) {
  // Rows of 4-byte pixels are already a multiple of 4 long, so they need no padding.
  LittleEndian out = Headers(picture.width, picture.height, 32, 0, static_cast<std::uint32_t>(picture.width * picture.height * 4));
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * picture.width + x) * 4)];
      out.U8(p[2]);
      out.U8(p[1]);
      out.U8(p[0]);
      out.U8(p[3]);
    }
  }
  Save(path, out);
}

}  // namespace dalvane::resources
