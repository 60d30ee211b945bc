// Writes the seed corpus of each fuzz target: a few small valid inputs of
// every kind the target takes, made fresh at build time.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <png.h>
#include <webp/encode.h>

#include "resources/generator/JpegWriter.h"
#include "saver/core/places/PlaceIndex.h"
#include "testing/ExifWriter.h"
#include "testing/HeifWriter.h"

namespace {

namespace fs = std::filesystem;
using dalvane::resources::EncodeJpeg;
using dalvane::resources::SampleLayout;

// The folder and its parents are made when absent, and a file of the same name is overwritten.
// Binary mode and the string's own length keep NULs and CR LF pairs exactly as given.
void Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Samples run row by row with the channels interleaved, width * height * channels bytes in total.
// The sum wraps modulo 256: x = 31, y = 23, c = 2 gives 217 + 69 + 100 = 386, stored as 130.
// PngSeeds also uses the result as palette indices, palette entries and 16-bit samples.
std::vector<std::uint8_t> Gradient(int width, int height, int channels) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::uint8_t>(x * 7 + y * 3 + c * 50));
    }
  }
  return samples;
}

// channels has to match layout: Grey 1, Rgb 3, Cmyk 4. The picture passed to EncodeJpeg holds only
// a span, so samples has to live until that call returns.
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
  // A plain "\0" literal would convert to an empty string and lose the selector byte, so the byte
  // is built by length.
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
  // The literal is split because \x030 would be read as one escape, the character 0x30, and the
  // key byte would be gone. Lines here end in CR alone.
  Write(folder, "lone-cr", "\x03" "0" + nul + "[Desktop]\rOther=1\r");
}

void PrefsSeeds(const fs::path& folder) {
  // The target takes the whole input as preferences, so no selector byte comes first. The list
  // already holds a /usr/bin/dalvane entry, the path the target registers, with arguments and a
  // label of its own.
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

// ~/.xscreensaver as the saver reads it: the daemon's picture folder.
void ResourceSeeds(const fs::path& folder) {
  Write(folder, "pictures",
        "# XScreenSaver Preferences File\n"
        "mode:\t\tone\n"
        "chooseRandomImages: True\n"
        "imageDirectory:\t~/Pictures/Holidays\n");
  Write(folder, "continued", "chooseRandomImages:\tyes\r\nimageDirectory:\t\\\n\t/srv/photos\\\n\n");
  Write(folder, "commented", "! imageDirectory: /a\n# chooseRandomImages: True\n  imageDirectory :/b\n");
  // The backslashes carry the value of programs through to the end of the text, so what look like
  // two further resources are part of that list.
  Write(folder, "list-looking", "programs:\t\\\n  imageDirectory: /not/this \\n\\\nchooseRandomImages: On");
}

void ExifSeeds(const fs::path& folder) {
  // The TIFF structure without the segment's signature, which the target adds.
  const auto tiff = [](const dalvane::test::ExifFields& fields, const std::vector<dalvane::test::RawEntry>& first = {}) {
    const dalvane::test::Bytes segment = dalvane::test::ExifSegment(fields, first);
    // The signature is six bytes, "Exif" and two NULs, so the segment has to be at least that
    // long.
    return std::string(segment.begin() + 6, segment.end());
  };
  Write(folder, "orientation", tiff({6, "", false}));
  Write(folder, "big-endian-date", tiff({8, "2021:01:02 03:04:05", true}));
  Write(folder, "count-two-then-good", tiff({3, "2020:12:31 23:59:59", false}, {{0x0112, 3, 2, 6}}));
  Write(folder, "bad-pointer-then-good", tiff({0, "2022:02:02 02:02:02", true}, {{0x8769, 3, 1, 8}}));
  Write(folder, "gps", tiff({6, "2023:07:14 18:32:05", false, dalvane::test::GpsPosition(37.8199, -122.4783)}));
  Write(folder, "gps-big-endian-south-east", tiff({0, "", true, dalvane::test::GpsPosition(-16.42, 179.4)}));
  std::vector<dalvane::test::GpsEntry> badFirst = dalvane::test::GpsPosition(47.5933, 7.6208);
  badFirst.insert(badFirst.begin(), dalvane::test::GpsDegrees(2, {47, 1, 60, 1, 0, 1}));
  // Both insertions go to the front, so this reference ends up before the degrees inserted above,
  // and both before the good position. X is neither N nor S, and 60 minutes is out of range.
  badFirst.insert(badFirst.begin(), dalvane::test::GpsReference(1, "X"));
  Write(folder, "gps-bad-then-good", tiff({0, "", false, badFirst}));
}

using dalvane::test::Bytes;

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Through libpng's simplified writer, in any of its formats.
Bytes Png(int width, int height, png_uint_32 format, const Bytes& samples, const Bytes& colourMap = {}) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colourMap.size() / 3);
  const void* map = colourMap.empty() ? nullptr : colourMap.data();
  png_alloc_size_t size = 0;
  // With no memory to write to, libpng only works out the size; the second call fills the buffer.
  // The zero before the samples keeps 16-bit formats at 16 bits, the one after them means rows
  // without padding.
  png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, map);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, map);
  out.resize(size);
  return out;
}

// Interlaced files need the row writer.
Bytes InterlacedPng(int width, int height, const Bytes& rgba) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto& bytes = *static_cast<Bytes*>(png_get_io_ptr(p));
        bytes.insert(bytes.end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_bytep> rows;
  // The row pointers lead into rgba, which needs at least width * height * 4 bytes. The cast is
  // for libpng's non-const row type; writing only reads the rows.
  for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * width * 4]));
  // libpng keeps the pointer to rows, so rows has to stay alive until png_write_png has written
  // the header, the passes and the end.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void PngSeeds(const fs::path& folder) {
  const Bytes rgba = Gradient(24, 16, 4);
  const Bytes wide = Gradient(12, 8, 2);  // 16-bit samples
  // PhotoDecodeFuzz takes the area from byte % 4 and the fitting from byte / 4 % 3. So \x01 gives
  // 640 x 480 with Fit, \x05 gives 640 x 480 with Fill, and \x03 gives 1 x 1 with Fit.
  Write(folder, "rgba", "\x01" + Text(Png(24, 16, PNG_FORMAT_RGBA, rgba)));
  Write(folder, "grey", "\x02" + Text(Png(17, 9, PNG_FORMAT_GRAY, Gradient(17, 9, 1))));
  Write(folder, "grey-16-bit", "\x05" + Text(Png(12, 8, PNG_FORMAT_LINEAR_Y, wide)));
  // The largest index is 15 * 7 + 7 * 3 = 126, inside the 256 entries that 16 * 16 * 3 bytes make.
  Write(folder, "palette", "\x06" + Text(Png(16, 8, PNG_FORMAT_RGB_COLORMAP, Gradient(16, 8, 1), Gradient(16, 16, 3))));
  // rgba was made for 24 x 16, which is 1536 bytes; 20 x 12 needs 960, so the first part of it is
  // read as narrower rows.
  Write(folder, "interlaced", "\x03" + Text(InterlacedPng(20, 12, rgba)));
}

void WebpSeeds(const fs::path& folder) {
  const Bytes rgba = Gradient(24, 16, 4);
  const auto encode = [&](bool lossless) {
    std::uint8_t* output = nullptr;
    const std::size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), 24, 16, 24 * 4, &output)
                                      : WebPEncodeRGBA(rgba.data(), 24, 16, 24 * 4, 80, &output);
    // The encoder allocates output, so the bytes are copied before WebPFree releases them.
    std::string out(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return out;
  };
  Write(folder, "lossless", "\x01" + encode(true));
  Write(folder, "lossy", "\x07" + encode(false));
}

void HeifSeeds(const fs::path& folder) {
  using dalvane::test::HeifCodec;
  const dalvane::test::HeifImage picture{32, 16, Gradient(32, 16, 4)};
  dalvane::test::HeifOptions turned;
  turned.orientation = 6;
  turned.exif = dalvane::test::ExifSegment({6, "2024:06:01 12:00:00", false});
  dalvane::test::HeifOptions avif;
  avif.codec = HeifCodec::Av1;
  avif.alpha = true;
  Write(folder, "heic", "\x01" + Text(dalvane::test::EncodeHeif({picture}, {})));
  Write(folder, "heic-turned-with-exif", "\x02" + Text(dalvane::test::EncodeHeif({picture}, turned)));
  Write(folder, "heic-two-pictures", "\x04" + Text(dalvane::test::EncodeHeif({picture, picture}, {}, 1)));
  Write(folder, "avif-with-alpha", "\x03" + Text(dalvane::test::EncodeHeif({picture}, avif)));
}

void OrderSeeds(const fs::path& folder) {
  // The library folder, NUL, then the order file's text.
  const std::string nul(1, '\0');
  Write(folder, "current", "/home/me/Pictures" + nul +
                               "dalvane picture order 2\n/home/me/Pictures\nround 3\n1f\nabcdef0123456789\n");
  // The format is one item a line, so the newline, percent sign and CR of the folder name appear
  // as %0A, %25 and %0D in the text.
  Write(folder, "escaped-folder", "/mnt/two\nlines%\r" + nul +
                                      "dalvane picture order 2\n/mnt/two%0Alines%25%0D\nround 0\nffffffffffffffff\n");
  Write(folder, "first-version", "C:\\Users\\me" + nul +
                                     "dalvane picture order 1\r\nC:\\Users\\me\r\nzz\r\n\r\n12\r\n7");
  // The round is 2^64 - 1, the largest unsigned 64-bit value, and the last line stops without a
  // newline.
  Write(folder, "cut-short", "/p" + nul + "dalvane picture order 2\n/p\nround 18446744073709551615\n12ab");
}

// Small indexes: a border town with a city across it, a region named like
// its town, a place of no region.
void PlaceSeeds(const fs::path& folder) {
  using dalvane::core::PlaceTables;
  PlaceTables tables;
  tables.countries = {{"DE", "Germany"}, {"CH", "Switzerland"}};
  tables.regions = {"Baden-W\xC3\xBCrttemberg", "Basel-City", "Berlin"};
  // The last two numbers are positions in countries and regions: Berlin's 0 and 2 mean Germany and
  // the region Berlin, so reordering either table changes what a place belongs to. PlaceIndexFuzz
  // asks at 47.59, 7.62 and at -90, 180, close to the first and last place.
  tables.places = {{"Weil am Rhein", {47.59331, 7.62082}, 29548, 0, 0},
                   {"Basel", {47.55839, 7.57327}, 164488, 1, 1},
                   {"Berlin", {52.52437, 13.41053}, 3426354, 0, 2},
                   {"Nowhere", {-89.9, 179.9}, 0, 1, dalvane::core::kNoRegion}};
  const auto write = [&](const char* name, const PlaceTables& made) {
    const std::vector<std::uint8_t> bytes = dalvane::core::PlaceIndex::Build(made).Serialize();
    Write(folder, name, std::string(bytes.begin(), bytes.end()));
  };
  write("four-places", tables);
  write("empty", {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  // The seeders share no state, so their order doesn't matter; each gets its own folder under
  // root.
  JpegSeeds(root / "jpeg_decode");
  IniSeeds(root / "ini_write");
  PrefsSeeds(root / "xscreensaver_prefs");
  ResourceSeeds(root / "xresources");
  ExifSeeds(root / "exif_differential");
  PngSeeds(root / "photo_png");
  WebpSeeds(root / "photo_webp");
  HeifSeeds(root / "photo_heif");
  OrderSeeds(root / "order_text");
  PlaceSeeds(root / "places_index");
  return 0;
}
