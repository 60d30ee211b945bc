/*
 * Encodes raw samples into a JPEG held in memory, feeding libjpeg one row at a time. The set-up
 * follows an order the library needs: picture size and input colours, then the defaults, then
 * whatever the settings override. An error ends the process, so nothing has to unwind through the
 * C library.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace dalvane::resources {
namespace {

// libjpeg requires that error_exit does not return to it, which the abort guarantees.
[[noreturn]] void Fail(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  std::fprintf(stderr, "JPEG encoding failed: %s\n", text);
  std::abort();
}

int BytesPerPixel(SampleLayout layout) {
  switch (layout) {
    case SampleLayout::Grey: return 1;
    case SampleLayout::Rgb: return 3;
    case SampleLayout::Cmyk: return 4;
  }
  return 3;
}

J_COLOR_SPACE SpaceOf(SampleLayout layout) {
  switch (layout) {
    case SampleLayout::Grey: return JCS_GRAYSCALE;
    case SampleLayout::Rgb: return JCS_RGB;
    case SampleLayout::Cmyk: return JCS_CMYK;
  }
  return JCS_RGB;
}

// The DC scan, then for each AC coefficient a first scan at the lowest
// precision and its refinements bit by bit: a valid progression of up to
// 1 + 63 * 11 scans for one component.
std::vector<jpeg_scan_info> ManyScanScript(int count) {
  // Each coefficient takes 11 scans: one that leaves out the low 10 bits, then ten that each add a
  // bit, the last going from 1 to 0.
  constexpr int kTopBit = 10;
  std::vector<jpeg_scan_info> scans;
  scans.push_back({1, {0}, 0, 0, 0, 0});
  for (int coefficient = 1; coefficient <= 63; ++coefficient) {
    scans.push_back({1, {0}, coefficient, coefficient, 0, kTopBit});
    for (int bit = kTopBit; bit > 0; --bit) scans.push_back({1, {0}, coefficient, coefficient, bit, bit - 1});
  }
  // A count of 12 keeps the DC scan and all of coefficient 1; 694 or more keeps the whole script.
  if (count < static_cast<int>(scans.size())) scans.resize(static_cast<std::size_t>(count));
  return scans;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const RawPicture& picture, const JpegSettings& settings) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = Fail;
  jpeg_create_compress(&info);

  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = BytesPerPixel(picture.layout);
  info.in_color_space = SpaceOf(picture.layout);
  // Reads in_color_space, so that must be set by now, and would overwrite a colour space, quality
  // or scan script chosen earlier.
  jpeg_set_defaults(&info);
  // CMYK goes out as YCCK, the way Photoshop writes it, with its Adobe marker.
  if (picture.layout == SampleLayout::Cmyk) jpeg_set_colorspace(&info, JCS_YCCK);
  jpeg_set_quality(&info, settings.quality, TRUE);
  if (settings.progressive) jpeg_simple_progression(&info);
  // Declared out here because info keeps only a pointer to the scans, which must last until the
  // encoding ends.
  std::vector<jpeg_scan_info> script;
  if (settings.scanCount > 0) {
    script = ManyScanScript(settings.scanCount);
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  }

  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(picture.samples.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and its size are final only after jpeg_finish_compress. Destroying the compressor
  // does not release the buffer, so it is copied and freed here.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

}  // namespace dalvane::resources
