/*
 * Builds test pictures and files from code instead of from stored samples. Raw samples pass
 * through EncodeJpeg to become JPEG bytes, which can then be padded or given other dimensions and
 * written into a TempFolder. The functions that alter a JPEG take it by value, so the caller's
 * bytes stay as they were. Impossible requests throw, which stops a test before it goes on with
 * the wrong input.
 */
#include "Fixtures.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace dalvane::test {

Bytes SolidSamples(int width, int height, std::vector<std::uint8_t> pixel) {
  Bytes samples;
  samples.reserve(static_cast<std::size_t>(width * height) * pixel.size());
  for (int i = 0; i < width * height; ++i) samples.insert(samples.end(), pixel.begin(), pixel.end());
  return samples;
}

Bytes NoiseSamples(int width, int height, int bytesPerPixel, std::uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes samples(static_cast<std::size_t>(width * height * bytesPerPixel));
  // The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform.
  for (auto& sample : samples) sample = static_cast<std::uint8_t>(engine() & 0xff);
  return samples;
}

Bytes Encode(int width, int height, resources::SampleLayout layout, const Bytes& samples, int quality,
             bool progressive) {
  return resources::EncodeJpeg({width, height, layout, samples}, {quality, progressive});
}

Bytes NoisyJpeg(int width, int height, bool progressive) {
  return Encode(width, height, resources::SampleLayout::Rgb, NoiseSamples(width, height, 3, 7), 75, progressive);
}

Bytes PaddedTo(Bytes jpeg, std::size_t size) {
  // Without this check the resize below would cut the picture short instead of padding it.
  if (jpeg.size() > size) throw std::logic_error("picture already larger than the padded size");
  jpeg.resize(size, 0);
  return jpeg;
}

Bytes WithClaimedSize(Bytes jpeg, int width, int height) {
  // The bound keeps the furthest write, at i + 8, inside the buffer.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    const bool frameHeader = jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2);
    if (!frameHeader) continue;
    // JPEG stores sizes high byte first, height before width: 300 becomes 0x01, 0x2C.
    jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<std::uint8_t>(height);
    jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
  }
  throw std::logic_error("no frame header in the picture");
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened ends here too, since a failed stream stays failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

TempFolder::TempFolder(const std::string& name) {
  // create_directory is false when the name is taken, so a parallel run
  // never shares a folder with this one.
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(entropy()));
    if (std::filesystem::create_directory(candidate)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temp folder");
}

TempFolder::~TempFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

int ChannelDistance(core::Pixel a, core::Pixel b) {
  const auto diff = [](int x, int y) { return x > y ? x - y : y - x; };
  return std::max({diff(core::RedOf(a), core::RedOf(b)), diff(core::GreenOf(a), core::GreenOf(b)),
                   diff(core::BlueOf(a), core::BlueOf(b))});
}

}  // namespace dalvane::test
