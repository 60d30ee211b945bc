// JPEG decoding with libjpeg-turbo into an Image (see Image.h for the pixel
// layout). Baseline, progressive, greyscale and CMYK/YCCK pictures decode;
// anything else comes back as an error, never as an exception or a crash.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "saver/core/pictures/Image.h"

namespace dalvane::core {

enum class DecodeError {
  None,
  Unreadable,  // the file could not be opened or read
  NotJpeg,     // the data is not a JPEG stream or is corrupt beyond decoding
  Truncated,   // the stream ends before the picture does
  TooLarge,    // more pixels than kMaxDecodePixels, or more memory than we allow
  TooManyScans,  // more progressive scans than MaxScansFor allows
  Cancelled,   // the caller asked the decode to stop
};

struct DecodeResult {
  Image image;
  DecodeError error = DecodeError::None;

  explicit operator bool() const { return error == DecodeError::None; }
};

// The largest picture, in header pixels, that we agree to decode: 32 Mpixel
// covers any camera picture a user may drop into the folder, while a forged
// header (60000 x 60000) is refused before libjpeg allocates anything for it.
// A 200000-byte file of the flattest content holds about that many pixels.
inline constexpr std::uint64_t kMaxDecodePixels = 32ull * 1024 * 1024;

// Progressive pictures keep all their coefficients while they decode: 2
// bytes a pixel for each full-size component, so 3 bytes a pixel at the 4:2:0
// sampling of cameras, 6 at 4:4:4, 5 for CMYK as Photoshop writes it (YCCK,
// colour halved both ways), 8 for CMYK at full size. libjpeg's memory is
// sized by the picture up to this: a 200-megapixel 4:2:0 or greyscale
// picture, a 100-megapixel 4:4:4 one, a 120-megapixel Photoshop CMYK one; a
// picture needing more is TooLarge.
inline constexpr std::uint64_t kMaxCoefficientBytes = 600ull * 1000 * 1000;

// Each progressive scan is a pass over the whole picture, and a small file
// can hold thousands of them (one file of 199 kB took 10 s of CPU). The scans
// a picture may have: up to kMaxScans, fewer for large pictures so that
// scans x pixels stays within a budget, but never fewer than any encoder's
// own progression uses.
inline constexpr int kMaxScans = 100;
inline constexpr int kMinScanAllowance = 20;
inline constexpr std::uint64_t kScanPixelBudget = 80ull * 1000 * 1000;
int MaxScansFor(std::uint64_t pixels);

// The size the caller will stretch the picture to. When the picture is at
// least twice as large in both directions, libjpeg's DCT scaling decodes it at
// 1/2, 1/4 or 1/8 size, never below the target, which keeps a huge picture on
// a small screen cheap. A zero target decodes at full size.
struct DecodeTarget {
  int width = 0;
  int height = 0;
};

// The scale denominator (1, 2, 4 or 8) used for a picture of the given size.
int ScaleDenominatorFor(int pictureWidth, int pictureHeight, DecodeTarget target);

DecodeResult DecodeJpeg(std::span<const std::uint8_t> data, DecodeTarget target = {});

// What is known of a picture once its header is read.
struct JpegHeader {
  int width = 0;
  int height = 0;
  // The first APP1 segment that holds EXIF data, from its "Exif" signature
  // on; empty when there is none.
  std::span<const std::uint8_t> exif;
};

struct DecodeOptions {
  // The target for this picture, chosen once its header is known; none
  // decodes at full size.
  std::function<DecodeTarget(const JpegHeader&)> target;
  // Header pixels beyond this are refused. The scaled output is held to
  // kMaxDecodePixels whatever this says.
  std::uint64_t maxPixels = kMaxDecodePixels;
  // Checked as the decode goes; once set, the decode stops with Cancelled.
  const std::atomic<bool>* cancel = nullptr;
};

DecodeResult DecodeJpeg(std::span<const std::uint8_t> data, const DecodeOptions& options);

// Reads the whole file first (at most maxBytes; a longer file is Unreadable).
DecodeResult DecodeJpegFile(const std::filesystem::path& path, DecodeTarget target = {},
                            std::size_t maxBytes = 64u * 1024 * 1024);

}  // namespace dalvane::core
