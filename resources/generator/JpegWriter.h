// Encodes raw samples as a JPEG file in memory with libjpeg. Used by the
// resource generator and by tests that need pictures of a given kind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dalvane::resources {

enum class SampleLayout {
  Grey,  // 1 byte a pixel
  Rgb,   // 3 bytes a pixel
  Cmyk,  // 4 bytes a pixel, stored as given (Adobe writes them inverted)
};

struct RawPicture {
  int width = 0;
  int height = 0;
  SampleLayout layout = SampleLayout::Rgb;
  std::span<const std::uint8_t> samples;  // width * height * bytes a pixel
};

struct JpegSettings {
  int quality = 85;
  bool progressive = false;
  // When above 0 (greyscale only): progressive with exactly this many scans,
  // the DC scan and then one coefficient's bit refinements after another,
  // as a file made to cost a decoder many passes would be.
  int scanCount = 0;
};

// Aborts the program on a libjpeg error: callers pass well-formed input.
std::vector<std::uint8_t> EncodeJpeg(const RawPicture& picture, const JpegSettings& settings);

}  // namespace dalvane::resources
