// dalvane-resgen: makes the pictures and the embedded images at build time.
// Usage: dalvane-resgen PICTURES_DIR EMBEDDED_SOURCE BITMAPS_DIR
// The output depends on nothing but this program, so every build makes the
// same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Bmp.h"
#include "EmbedWriter.h"
#include "JpegWriter.h"
#include "Scenes.h"
#include "Xpm.h"

namespace dalvane::resources {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The show accepts 40000 to 200000 bytes; aim well inside so a libjpeg
// update cannot push a picture over either edge.
constexpr std::size_t kLowest = 60000;
constexpr std::size_t kHighest = 170000;
constexpr std::size_t kAim = 150000;

// Encodes at quality 92 and steps down by 4 until the JPEG is no larger than kAim. The last
// attempt is at quality 40 (13 steps), and its result is returned even if it is still larger, so a
// caller that needs a firm limit must check the size itself.
std::vector<std::uint8_t> EncodeScene(const Raster& raster, std::uint32_t seed) {
  // Converted once, outside the loop, so each attempt compresses the same pixels and only the
  // quality differs.
  const std::vector<std::uint8_t> rgb = raster.ToRgb(3.0f, seed);
  const RawPicture raw{raster.Width(), raster.Height(), SampleLayout::Rgb, rgb};
  int quality = 92;
  std::vector<std::uint8_t> jpeg = EncodeJpeg(raw, {quality, false});
  while (jpeg.size() > kAim && quality > 40) {
    quality -= 4;
    jpeg = EncodeJpeg(raw, {quality, false});
  }
  return jpeg;
}

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Binary mode matters on Windows, where text mode would expand each 0x0A byte in a JPEG to two
  // bytes.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void MakeListPictures(const std::filesystem::path& folder) {
  using SceneFunction = Raster (*)(int, int);
  // The order fixes both file name and seed: MountainLake becomes dalvane01.jpg with seed 100,
  // SeaSunset dalvane04.jpg with seed 103. Moving an entry changes the bytes of the files
  // involved.
  constexpr SceneFunction kScenes[] = {MountainLake, SpringHills, SilkPattern, SeaSunset};
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::uint8_t> jpeg = EncodeScene(kScenes[i](kWidth, kHeight), 100u + static_cast<unsigned>(i));
    const std::string name = "dalvane0" + std::to_string(i + 1) + ".jpg";
    // Checked before saving, so a picture out of range is never written, though earlier ones stay
    // on disk. EncodeScene only ever lowers the quality, so a scene that is too small at 92 ends
    // up here.
    if (jpeg.size() < kLowest || jpeg.size() > kHighest) {
      throw std::runtime_error(name + " came out at " + std::to_string(jpeg.size()) + " bytes, outside " +
                               std::to_string(kLowest) + ".." + std::to_string(kHighest));
    }
    Save(folder / name, jpeg);
  }
}

void MakeEmbedded(const std::filesystem::path& source, const std::filesystem::path& bitmaps) {
  Embedded embedded;
  // The size range of the list pictures is not applied to this one.
  embedded.closingJpeg = EncodeScene(NightFireworks(kWidth, kHeight), 200);
  embedded.preview = PreviewPicture();
  embedded.logo = Logo();
  embedded.ok = OkGlyph();
  embedded.cancel = CancelGlyph();
  embedded.ignore = IgnoreGlyph();
  embedded.web = WebGlyph();
  Save(bitmaps / "closing.jpg", embedded.closingJpeg);
  WriteBmp(bitmaps / "preview.bmp", embedded.preview);
  WriteBmp(bitmaps / "logo.bmp", embedded.logo);
  WriteBmp(bitmaps / "glyph-ok.bmp", embedded.ok);
  WriteBmp(bitmaps / "glyph-cancel.bmp", embedded.cancel);
  WriteBmp(bitmaps / "glyph-ignore.bmp", embedded.ignore);
  WriteBmp(bitmaps / "glyph-web.bmp", embedded.web);
  // Not compiled in: the Windows installer's pages take it from the file.
  WriteBmp(bitmaps / "installer.bmp", InstallerPicture());
  WriteXpm(bitmaps / "dalvane.xpm", "dalvane", MenuIcon());
  // Comes last, so an exception from any step above leaves the source file untouched.
  WriteEmbeddedSource(source, embedded);
}

}  // namespace
}  // namespace dalvane::resources

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: dalvane-resgen PICTURES_DIR EMBEDDED_SOURCE BITMAPS_DIR\n", stderr);
    // Exit code 2 means wrong usage; 1 means that making or writing an output failed.
    return 2;
  }
  try {
    // Opening an output stream does not create missing folders, so both must exist before the
    // first picture is saved.
    std::filesystem::create_directories(argv[1]);
    std::filesystem::create_directories(argv[3]);
    dalvane::resources::MakeListPictures(argv[1]);
    dalvane::resources::MakeEmbedded(argv[2], argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dalvane-resgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
