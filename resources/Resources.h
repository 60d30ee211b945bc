// The pictures built into the programs, made by the resource generator at
// build time: the closing picture, the preview picture, the logo and the
// button glyphs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dalvane::resources {

// 256 colours: a palette of 0x00RRGGBB entries and one index a pixel, rows
// top to bottom.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::span<const std::uint32_t> palette;
  std::span<const std::uint8_t> indices;
  int transparentIndex = -1;  // pixels of this index are not drawn; -1 for none
};

// 4 bytes a pixel, R G B A, straight alpha, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;
};

enum class Glyph {
  Ok,      // 16 x 16 check
  Cancel,  // 16 x 16 cross
  Ignore,  // 16 x 16 arrow leaping a bar
  Web,     // 32 x 16: globe, then the same globe greyed for a disabled button
};

// A 1024 x 768 baseline JPEG file, as bytes.
std::span<const std::uint8_t> ClosingJpeg();
IndexedImage PreviewPicture();  // 153 x 113
IndexedImage Logo();            // 97 x 38
RgbaImage GlyphImage(Glyph glyph);

// The build tree's folder with the list pictures and the documents, for a
// program run from the build tree without being installed.
std::string_view BuildPicturesFolder();

}  // namespace dalvane::resources
