// Writes the seed corpus of each fuzz target: a few small valid inputs of
// every kind the target takes, made fresh at build time.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/generator/JpegWriter.h"

namespace {

namespace fs = std::filesystem;
using dalvane::resources::EncodeJpeg;
using dalvane::resources::SampleLayout;

void Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::vector<std::uint8_t> Gradient(int width, int height, int channels) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::uint8_t>(x * 7 + y * 3 + c * 50));
    }
  }
  return samples;
}

std::string Jpeg(int width, int height, SampleLayout layout, int channels, dalvane::resources::JpegSettings settings) {
  const std::vector<std::uint8_t> samples = Gradient(width, height, channels);
  const std::vector<std::uint8_t> jpeg = EncodeJpeg({width, height, layout, samples}, settings);
  return std::string(jpeg.begin(), jpeg.end());
}

void JpegSeeds(const fs::path& folder) {
  // The first byte picks the decode target.
  Write(folder, "baseline", "\x01" + Jpeg(32, 24, SampleLayout::Rgb, 3, {75, false, 0}));
  Write(folder, "progressive", "\x02" + Jpeg(40, 30, SampleLayout::Rgb, 3, {75, true, 0}));
  Write(folder, "grey", "\x03" + Jpeg(17, 9, SampleLayout::Grey, 1, {90, false, 0}));
  Write(folder, "cmyk", std::string(1, '\0') + Jpeg(16, 16, SampleLayout::Cmyk, 4, {90, false, 0}));
  Write(folder, "many-scans", "\x04" + Jpeg(24, 24, SampleLayout::Grey, 1, {90, true, 40}));
}

void IniSeeds(const fs::path& folder) {
  // Key choice, value, NUL, then the file's text.
  const std::string nul(1, '\0');
  Write(folder, "empty", std::string("\x00", 1) + "8" + nul);
  Write(folder, "typical", "\x01/srv/My Pictures " + nul +
                               "; notes\r\n[Desktop]\r\nScreenSaveUsePassword=1\r\n\r\n[Config]\r\nDelay=3\r\n"
                               "ImageDir=\"/old\"\r\nSpeed=150\r\n");
  Write(folder, "unterminated", "\x02True" + nul + "[Zed]\nq=1\n[config]\neffects = False");
  Write(folder, "lone-cr", "\x03" "0" + nul + "[Desktop]\rOther=1\r");
}

void PrefsSeeds(const fs::path& folder) {
  Write(folder, "typical",
        "# XScreenSaver Preferences File\n"
        "timeout:\t0:10:00\n"
        "mode:\t\trandom\n"
        "selected:\t3\n"
        "programs:\t\t\t\t\\\n"
        "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
        "- GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
        "  \"My: Label\"  /usr/local/bin/other --flag 'x y'\t\\n\\\n"
        "-\t\"Dalvane Lite\"  /usr/bin/dalvane --root --speed 40\t\\n\n"
        "\n"
        "pointerPollTime:\t0:00:05\n");
  Write(folder, "empty-list", "programs:\nmode: blank\nselected:7\n");
  Write(folder, "continued", "selected: 1\\\n2\nprograms: a\\n\\\n  two -root \\\n");
}

void OrderSeeds(const fs::path& folder) {
  // The library folder, NUL, then the order file's text.
  const std::string nul(1, '\0');
  Write(folder, "current", "/home/me/Pictures" + nul +
                               "dalvane picture order 2\n/home/me/Pictures\nround 3\n1f\nabcdef0123456789\n");
  Write(folder, "escaped-folder", "/mnt/two\nlines%\r" + nul +
                                      "dalvane picture order 2\n/mnt/two%0Alines%25%0D\nround 0\nffffffffffffffff\n");
  Write(folder, "first-version", "C:\\Users\\me" + nul +
                                     "dalvane picture order 1\r\nC:\\Users\\me\r\nzz\r\n\r\n12\r\n7");
  Write(folder, "cut-short", "/p" + nul + "dalvane picture order 2\n/p\nround 18446744073709551615\n12ab");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  JpegSeeds(root / "jpeg_decode");
  IniSeeds(root / "ini_write");
  PrefsSeeds(root / "xscreensaver_prefs");
  OrderSeeds(root / "order_text");
  return 0;
}
