// HEIF pictures made at test time with libheif's own encoders, which
// Debian's libheif has built in: x265 for HEIC, aom for AVIF.
#pragma once

#include <cstdint>
#include <vector>

namespace dalvane::test {

using Bytes = std::vector<std::uint8_t>;

enum class HeifCodec { Hevc, Av1 };

struct HeifImage {
  int width = 0;
  int height = 0;
  Bytes rgba;  // 4 bytes a pixel, rows top to bottom, straight alpha
};

struct HeifOptions {
  HeifCodec codec = HeifCodec::Hevc;
  int quality = 90;
  // EXIF-numbered (1..8); libheif writes it as the file's rotation and
  // mirroring, which a decoder applies to the stored picture.
  int orientation = 1;
  bool alpha = false;  // keep the alpha channel
  bool fast = false;   // the encoder's quickest preset, for large pictures
  // An EXIF segment from its "Exif\0\0" signature on; empty: none.
  Bytes exif;
};

// A file holding each image in turn, the one at `primary` marked as the
// picture to show. Throws std::runtime_error when libheif refuses.
Bytes EncodeHeif(const std::vector<HeifImage>& images, const HeifOptions& options, std::size_t primary = 0);

}  // namespace dalvane::test
