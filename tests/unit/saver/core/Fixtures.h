// Pictures and files made at test time for the decoding and loading tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/generator/JpegWriter.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::test {

using Bytes = std::vector<std::uint8_t>;

// Samples of width x height with every pixel the same.
Bytes SolidSamples(int width, int height, std::vector<std::uint8_t> pixel);

// Deterministic noise, which compresses badly: a way to reach a file size.
Bytes NoiseSamples(int width, int height, int bytesPerPixel, std::uint32_t seed);

Bytes Encode(int width, int height, resources::SampleLayout layout, const Bytes& samples,
             int quality = 90, bool progressive = false);

// A noisy RGB baseline JPEG of the given size: roughly 60 kB at 256 x 256.
Bytes NoisyJpeg(int width, int height, bool progressive = false);

// Pads after the end-of-image marker, where decoders stop reading.
Bytes PaddedTo(Bytes jpeg, std::size_t size);

// Rewrites the frame header's dimensions without touching the data.
Bytes WithClaimedSize(Bytes jpeg, int width, int height);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// A fresh folder under the system's temp folder, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Largest difference of any colour channel.
int ChannelDistance(core::Pixel a, core::Pixel b);

}  // namespace dalvane::test
