// PNG through libpng's simplified API, GIF through giflib.
#include "ImageWriters.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace dalvane::tool {
namespace {

// Encodes a list of equally sized frames as one image file. The contact sheet copies the frames
// into a grid on one large canvas and hands its packed RGB bytes to libpng; the animation streams
// them row by row to giflib as indices into a fixed colour-cube palette. Both take the size from
// the first frame and refuse an empty list.
constexpr int kSheetColumns = 3;
constexpr int kGap = 4;
constexpr std::uint32_t kGapColour = 0x808080;
constexpr int kFrameDelayCs = 12;

// Reads the three channel levels as base-6 digits, red first, which must match the palette order
// in WriteAnimation. 0xFF3300 has levels 5, 1, 0 and gives (5 * 6 + 1) * 6 + 0 = 186.
int CubeIndex(std::uint32_t pixel) {
  const int r = static_cast<int>(pixel >> 16 & 0xFF) / 51;
  const int g = static_cast<int>(pixel >> 8 & 0xFF) / 51;
  const int b = static_cast<int>(pixel & 0xFF) / 51;
  return (r * 6 + g) * 6 + b;
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<fx::MemoryCanvas>& frames) {
  if (frames.empty()) return false;
  const int w = frames.front().Width(), h = frames.front().Height();
  const int count = static_cast<int>(frames.size());
  const int columns = std::min(count, kSheetColumns);
  // Rounds up so a partly filled last row gets its space: 25 frames in 3 columns need 27 / 3 = 9
  // rows.
  const int rows = (count + columns - 1) / columns;
  // One gap more than there are cells in each direction, so the sheet has a border too: 3 columns
  // of 100 pixels make 3 * 104 + 4 = 316.
  fx::MemoryCanvas sheet(columns * (w + kGap) + kGap, rows * (h + kGap) + kGap, kGapColour);
  for (int i = 0; i < count; ++i) {
    const fx::Rect dst{kGap + i % columns * (w + kGap), kGap + i / columns * (h + kGap), 0, 0};
    sheet.CopyRect(fx::Rect{dst.left, dst.top, dst.left + w, dst.top + h}, frames[static_cast<std::size_t>(i)],
                   fx::Rect{0, 0, w, h});
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(sheet.Width()) * static_cast<std::size_t>(sheet.Height()) * 3);
  for (int y = 0; y < sheet.Height(); ++y) {
    for (int x = 0; x < sheet.Width(); ++x) {
      const std::uint32_t p = sheet.Pixel(x, y);
      rgb.insert(rgb.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                             static_cast<unsigned char>(p)});
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(sheet.Width());
  image.height = static_cast<png_uint_32>(sheet.Height());
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows follow each other without padding, as they do in
  // rgb.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool WriteAnimation(const std::string& path, const std::vector<fx::MemoryCanvas>& frames) {
  if (frames.empty()) return false;
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  const int w = frames.front().Width(), h = frames.front().Height();
  GifColorType colours[256] = {};
  // Undoes CubeIndex: entry 186 becomes 255, 51, 0. Entries 216 to 255 stay black and only fill
  // the table up to a power of two, which GIF colour tables require.
  for (int i = 0; i < 216; ++i) {
    colours[i] = GifColorType{static_cast<GifByteType>(i / 36 * 51), static_cast<GifByteType>(i / 6 % 6 * 51),
                              static_cast<GifByteType>(i % 6 * 51)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  static const GifByteType kLoop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block id 1, then a 16-bit loop count whose value 0 means repeat without end.
  static const GifByteType kForever[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<std::size_t>(w));
  for (std::size_t f = 0; ok && f < frames.size(); ++f) {
    // Delays are in hundredths of a second: the last frame stays for 2 s before the loop restarts,
    // the others for 0.12 s.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, f + 1 == frames.size() ? 200 : kFrameDelayCs,
                                 NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
      for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(CubeIndex(frames[f].Pixel(x, y)));
      ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  // The close comes first in the expression so that it also runs after a failed write.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace dalvane::tool
