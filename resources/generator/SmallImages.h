// The small pictures of the dialogs and the preview: 256-colour images with a
// palette, and glyphs with an alpha channel.
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"

namespace dalvane::resources {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;  // 256 entries, 0x00RRGGBB
  std::vector<std::uint8_t> indices;   // width * height
  int transparentIndex = -1;           // -1: every pixel is drawn
};

struct AlphaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, straight (not premultiplied) alpha
};

// A fixed palette: a 6 x 7 x 6 colour cube (green, to which the eye is most
// sensitive, gets the extra level) and four extra greys.
std::vector<std::uint32_t> StandardPalette();

// Maps a raster onto the standard palette with Floyd-Steinberg error diffusion.
IndexedPicture Quantise(const Raster& raster);

IndexedPicture PreviewPicture();  // 153 x 113
IndexedPicture Logo();            // 97 x 38, transparent around the artwork
// 164 x 314, the picture down the left of the Windows installer's welcome
// and finish pages (and the uninstaller's): a sunset with the logo above it.
IndexedPicture InstallerPicture();
// 48 x 48, the menu entry's icon: the logo's round picture, transparent around it.
IndexedPicture MenuIcon();

AlphaPicture OkGlyph();      // 16 x 16 green check
AlphaPicture CancelGlyph();  // 16 x 16 red cross
AlphaPicture IgnoreGlyph();  // 16 x 16 blue arrow leaping a bar
AlphaPicture WebGlyph();     // 32 x 16: a globe, then the same globe greyed for a disabled button

}  // namespace dalvane::resources
