// PNG, WebP, HEIC and AVIF, on the platforms that read them: files made here
// with the libraries' own encoders.
#include <gtest/gtest.h>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "QuadrantFixture.h"
#include "saver/core/library/HeifClaims.h"
#include "saver/core/library/Orientation.h"
#include "saver/core/library/OtherFormats.h"
#include "saver/core/library/Photo.h"
#include "testing/ExifWriter.h"
#include "testing/HeifWriter.h"
#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

using test::Bytes;
using test::HeifCodec;
using test::HeifImage;
using test::HeifOptions;

// `exif`: the TIFF structure of an eXIf chunk.
Bytes EncodePng(int width, int height, const Bytes& rgba, bool interlaced = false, const Bytes& exif = {}) {
  if (interlaced || !exif.empty()) {
    // The simplified writer makes no interlaced files and no eXIf: the row writer does.
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the file in pieces, so the callback appends each one to `out`, which it
    // gets back through the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
          auto& bytes = *static_cast<Bytes*>(png_get_io_ptr(p));
          bytes.insert(bytes.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The EXIF block has to be in `info` before png_write_png, which writes the chunks from there.
    // The cast is needed because libpng's parameter is not const.
    if (!exif.empty()) png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), const_cast<png_bytep>(exif.data()));
    std::vector<png_bytep> rows;
    // The rows point into `rgba` without a copy, so it must stay alive and unchanged until
    // png_write_png is done. Row 3 of a picture 16 wide starts at byte 3 * 16 * 4 = 192.
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * width * 4]));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer the call only works out the size needed; the second call writes into a buffer
  // of that size.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  // The second call sets `size` to the bytes really written, so nothing is left over behind the
  // end of the file.
  out.resize(size);
  return out;
}

// Lossless by default, so that tests can compare pixels almost exactly; the lossy way uses quality
// 90.
Bytes EncodeWebp(int width, int height, const Bytes& rgba, bool lossless = true) {
  std::uint8_t* output = nullptr;
  const std::size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output)
                                    : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 90, &output);
  // The encoder allocates `output` itself, so the bytes are copied out before WebPFree gives them
  // back.
  Bytes out(output, output + size);
  WebPFree(output);
  return out;
}

// Frames of one colour each, a tenth of a second apart.
Bytes AnimatedWebp(int width, int height, const std::vector<Bytes>& colours) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  // Each frame is added with the time it starts at: three colours start at 0, 100 and 200 ms.
  for (const Bytes& colour : colours) {
    const Bytes rgba = test::SolidSamples(width, height, colour);
    WebPPicture picture;
    // Init resets the whole structure, so the sides and use_argb are set after it, and before the
    // import, which allocates the pixels from them. Lossless coding works on ARGB samples.
    WebPPictureInit(&picture);
    picture.width = width;
    picture.height = height;
    picture.use_argb = 1;
    WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
    WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += 100;
  }
  // A null frame ends the animation. Its timestamp, 300 for three frames, is where the last frame
  // stops, which gives that frame its length.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData assembled;
  WebPDataInit(&assembled);
  WebPAnimEncoderAssemble(encoder, &assembled);
  // `assembled` owns the file's bytes, so they are copied before it is cleared.
  Bytes out(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  WebPAnimEncoderDelete(encoder);
  return out;
}

// Left half opaque orange, right half half-transparent white.
Bytes HalfTransparent(int width, int height) {
  Bytes rgba;
  // i % width is the column, so at a width of 16 columns 0 to 7 are orange and 8 to 15 white, in
  // every row.
  for (int i = 0; i < width * height; ++i) {
    const bool left = i % width < width / 2;
    const Bytes pixel = left ? Bytes{255, 128, 0, 255} : Bytes{255, 255, 255, 128};
    rgba.insert(rgba.end(), pixel.begin(), pixel.end());
  }
  return rgba;
}

HeifImage QuadrantHeif(int width, int height) { return {width, height, test::QuadrantSamples(width, height, 4)}; }

HeifImage Solid(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {width, height, test::SolidSamples(width, height, {red, green, blue, 255})};
}

// White at alpha 128 over black gives 255 * 128 / 255 = 128 in each channel, while the opaque
// orange stays as it is. The target equals the picture's size, so no scaling mixes the two halves,
// and the points looked at, columns 2 and 13, lie well away from the border at column 8.
TEST(DecodeOtherFormats, TransparencyComesOutOverBlack) {
  const Bytes rgba = HalfTransparent(16, 8);
  HeifOptions withAlpha;
  withAlpha.alpha = true;
  withAlpha.quality = 100;
  const std::pair<const char*, Bytes> files[] = {
      {"PNG", EncodePng(16, 8, rgba)},
      {"interlaced PNG", EncodePng(16, 8, rgba, true)},
      {"WebP", EncodeWebp(16, 8, rgba)},
      {"HEIC", test::EncodeHeif({{16, 8, rgba}}, withAlpha)},
  };
  for (const auto& [name, file] : files) {
    const DecodedPhoto photo = DecodePhoto(file, {16, 8}, FitMode::Fit);
    ASSERT_EQ(photo.status, PhotoStatus::Ready) << name;
    // HEIC is lossy even at quality 100, so it gets more room; the others may be off by one from
    // rounding. The string_view makes this a comparison of the text and not of two pointers.
    const int tolerance = std::string_view(name) == "HEIC" ? 12 : 1;
    EXPECT_LE(test::ChannelDistance(photo.upright.At(2, 4), MakePixel(255, 128, 0)), tolerance) << name;
    EXPECT_LE(test::ChannelDistance(photo.upright.At(13, 4), MakePixel(128, 128, 128)), tolerance) << name;
  }
}

// The library's cancel flag stops each decode: a set flag never yields a
// picture. PNG stops between rows, WebP between slices of the file.
TEST(DecodeOtherFormats, ACancelledDecodeStopsWithoutAPicture) {
  // Noise hardly compresses, so these files stay large and their decoding has many steps at which
  // to see the flag.
  const Bytes rgba = test::NoiseSamples(256, 256, 4, 7);
  const std::pair<const char*, Bytes> files[] = {
      {"PNG", EncodePng(256, 256, rgba)},
      {"interlaced PNG", EncodePng(256, 256, rgba, true)},
      {"lossless WebP", EncodeWebp(256, 256, rgba)},
      {"lossy WebP", EncodeWebp(256, 256, rgba, false)},
      {"HEIC", test::EncodeHeif({QuadrantHeif(64, 64)}, {})},
  };
  const std::atomic<bool> cancel{true};
  for (const auto& [name, file] : files) {
    // The same file is first decoded without the flag, so that a Cancelled below can come only
    // from the flag and not from a file that cannot be read.
    ASSERT_EQ(DecodePhoto(file, {256, 256}, FitMode::Fit).status, PhotoStatus::Ready) << name;
    EXPECT_EQ(DecodePhoto(file, {256, 256}, FitMode::Fit, &cancel).status, PhotoStatus::Cancelled) << name;
  }
}

// A phone writes the turn twice: as the file's rotation and mirroring, which
// libheif applies, and in its EXIF data. The picture is turned once.
TEST(DecodeOtherFormats, HeifIsTurnedExactlyOnce) {
  for (const HeifCodec codec : {HeifCodec::Hevc, HeifCodec::Av1}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      HeifOptions options;
      options.codec = codec;
      options.orientation = orientation;
      // The EXIF block names the same turn as the file's own properties. A reader that applied
      // both would turn orientation 6, a quarter turn, by a half: the 64x32 picture would come out
      // 64 wide instead of 32.
      options.exif = test::ExifSegment({orientation, "2024:06:01 12:00:00", false});
      const Bytes file = test::EncodeHeif({QuadrantHeif(64, 32)}, options);
      // The target is square and as long as the longer side, so neither 64x32 nor 32x64 is scaled
      // and the width tells whether the sides were swapped.
      const DecodedPhoto photo = DecodePhoto(file, {64, 64}, FitMode::Fit);
      const char* name = codec == HeifCodec::Hevc ? "HEIC" : "AVIF";
      ASSERT_EQ(photo.status, PhotoStatus::Ready) << name << " " << orientation;
      EXPECT_EQ(photo.upright.width, SwapsSides(orientation) ? 32 : 64) << name << " " << orientation;
      EXPECT_EQ(test::QuadrantsSeen(photo.upright), test::UprightQuadrants(orientation))
          << name << " orientation " << orientation;
      // Leaving the EXIF turn aside must not lose the rest of the block: the date is still read
      // from it.
      EXPECT_EQ(photo.tags.takenAt, "2024:06:01 12:00:00") << name;
    }
  }
}

// What the encoder here writes claims the picture's own size, its sides
// rounded up to whole coding blocks of at most 64; AVIF claims nothing the
// reader knows of.
// The date and the position come from the EXIF block of every format that
// carries one: PNG's eXIf chunk, WebP's EXIF chunk (the TIFF structure, or
// behind the JPEG segment's signature), HEIC's and AVIF's Exif item.
TEST(DecodeOtherFormats, DateAndPositionFromEachFormatsExif) {
  const Bytes segment = test::ExifSegment({6, "2024:06:01 12:00:00", false, test::GpsPosition(37.8199, -122.4783)});
  // The segment starts with the six bytes "Exif" and two zeros; behind them begins the TIFF
  // structure, which is all that PNG's eXIf chunk holds.
  const Bytes tiff(segment.begin() + 6, segment.end());
  const Bytes rgba = test::NoiseSamples(16, 8, 4, 3);
  const auto webpWith = [&](const Bytes& exif) {
    const Bytes plain = EncodeWebp(16, 8, rgba);
    const WebPData image{plain.data(), plain.size()}, chunk{exif.data(), exif.size()};
    // The 1 makes the mux take a copy of the image, and the one in WebPMuxSetChunk a copy of the
    // chunk, so it does not depend on the buffers here.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData assembled;
    WebPDataInit(&assembled);
    WebPMuxAssemble(mux, &assembled);
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return out;
  };
  // HEIC and AVIF get the segment with its signature. The file's own rotation is left at its
  // default, so the turn of 6 is named in the EXIF block alone.
  const auto heifWith = [&](HeifCodec codec) {
    HeifOptions options;
    options.codec = codec;
    options.exif = segment;
    return test::EncodeHeif({QuadrantHeif(64, 32)}, options);
  };
  const std::pair<const char*, Bytes> files[] = {
      {"PNG", EncodePng(16, 8, rgba, false, tiff)},
      {"interlaced PNG", EncodePng(16, 8, rgba, true, tiff)},
      {"WebP", webpWith(tiff)},
      {"WebP, signature first", webpWith(segment)},
      {"HEIC", heifWith(HeifCodec::Hevc)},
      {"AVIF", heifWith(HeifCodec::Av1)},
  };
  for (const auto& [name, file] : files) {
    const DecodedPhoto photo = DecodePhoto(file, {64, 64}, FitMode::Fit);
    ASSERT_EQ(photo.status, PhotoStatus::Ready) << name;
    EXPECT_EQ(photo.tags.takenAt, "2024:06:01 12:00:00") << name;
    ASSERT_TRUE(photo.tags.position) << name;
    // EXIF keeps positions as fractions, so they do not come back exactly. A millionth of a degree
    // is about 11 cm on the ground.
    EXPECT_NEAR(photo.tags.position->latitude, 37.8199, 1e-6) << name;
    EXPECT_NEAR(photo.tags.position->longitude, -122.4783, 1e-6) << name;
    // The block says 6, but the tags must say 1: whoever turns the picture by its tags would
    // otherwise turn one that these formats already give upright.
    EXPECT_EQ(photo.tags.orientation, 1) << name << ": the EXIF turn is not applied twice";
  }
  EXPECT_FALSE(DecodePhoto(EncodePng(16, 8, rgba), {64, 64}, FitMode::Fit).tags.position) << "no eXIf, no position";
}

TEST(DecodeOtherFormats, HeifFilesClaimTheSizeTheyCode) {
  // Whole-number division rounds up to the next multiple of 64: 100 becomes 163 / 64 * 64 = 128,
  // and 60 becomes 64. The 100x60 picture may thus claim between 6000 and 8192 pixels.
  const auto roundUp = [](std::uint64_t side) { return (side + 63) / 64 * 64; };
  for (const auto& [width, height] : {std::pair{64, 32}, std::pair{100, 60}, std::pair{640, 480}}) {
    const std::optional<std::uint64_t> claimed = LargestClaimedPicture(test::EncodeHeif({QuadrantHeif(width, height)}, {}));
    ASSERT_TRUE(claimed.has_value()) << width << "x" << height;
    EXPECT_GE(*claimed, std::uint64_t(width) * height) << width << "x" << height;
    EXPECT_LE(*claimed, roundUp(width) * roundUp(height)) << width << "x" << height;
  }
  HeifOptions av1;
  av1.codec = HeifCodec::Av1;
  // This is a value of 0 and not an empty result: an optional without a value would not compare
  // equal to 0u.
  EXPECT_EQ(LargestClaimedPicture(test::EncodeHeif({QuadrantHeif(64, 32)}, av1)), 0u);
}

TEST(DecodeOtherFormats, HeifShowsThePrimaryPictureOfSeveral) {
  // The primary picture is the one at index 1, the blue one. As it is neither the first nor the
  // last, a reader that simply takes either of those shows red or green and fails.
  const Bytes file = test::EncodeHeif({Solid(32, 32, 200, 0, 0), Solid(32, 32, 0, 0, 200), Solid(32, 32, 0, 200, 0)},
                                      {}, 1);
  const DecodedPhoto photo = DecodePhoto(file, {32, 32}, FitMode::Fit);
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_LE(test::ChannelDistance(photo.upright.At(16, 16), MakePixel(0, 0, 200)), 12);
}

TEST(DecodeOtherFormats, AnAnimatedWebpShowsItsFirstFrame) {
  // Only the first frame is blue, so a later frame, or a blend with one, shows up in the colour.
  // The frames are lossless, which is why a distance of 1 is enough.
  const Bytes file = AnimatedWebp(32, 16, {{0, 0, 200, 255}, {200, 0, 0, 255}, {0, 200, 0, 255}});
  const DecodedPhoto photo = DecodePhoto(file, {32, 16}, FitMode::Fit);
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_EQ(photo.upright.width, 32);
  EXPECT_LE(test::ChannelDistance(photo.upright.At(16, 8), MakePixel(0, 0, 200)), 1);
}

TEST(DecodeOtherFormats, HeifIsScaledDownToTheTargetButNeverUp) {
  const Bytes file = test::EncodeHeif({QuadrantHeif(256, 128)}, {});
  // 256x128 fits into 64x64 at a quarter of its size, 64x32. In the 1024x768 target below there
  // would be room for four times the size, but the width stays 256.
  const DecodedPhoto small = DecodePhoto(file, {64, 64}, FitMode::Fit);
  ASSERT_EQ(small.status, PhotoStatus::Ready);
  EXPECT_EQ(small.upright.width, 64);
  EXPECT_EQ(small.upright.height, 32);
  EXPECT_EQ(test::QuadrantsSeen(small.upright), test::UprightQuadrants(1));
  const DecodedPhoto large = DecodePhoto(file, {1024, 768}, FitMode::Fit);
  EXPECT_EQ(large.upright.width, 256);
}

TEST(DecodeOtherFormats, DamagedOrUnreadableFilesAreDamaged) {
  const Bytes heic = test::EncodeHeif({QuadrantHeif(64, 64)}, {});
  // Noise makes the pixel data nearly the whole file, so a cut in the middle falls inside it and
  // leaves the header whole. Such a file must count as damaged, not come out as half a picture.
  const Bytes webp = EncodeWebp(64, 64, test::NoiseSamples(64, 64, 4, 1));
  const Bytes png = EncodePng(64, 64, test::NoiseSamples(64, 64, 4, 2));
  const std::pair<const char*, Bytes> files[] = {
      {"HEIC cut in half", Bytes(heic.begin(), heic.begin() + heic.size() / 2)},
      {"HEIC header alone", Bytes(heic.begin(), heic.begin() + 32)},
      {"WebP cut in half", Bytes(webp.begin(), webp.begin() + webp.size() / 2)},
      {"PNG cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"PNG signature alone", Bytes(png.begin(), png.begin() + 8)},
  };
  for (const auto& [name, file] : files) {
    EXPECT_EQ(DecodePhoto(file, {64, 64}, FitMode::Fit).status, PhotoStatus::Damaged) << name;
  }
}

TEST(LibraryExtensions, IncludeThePhoneFormats) {
  const auto extensions = LibraryExtensions();
  // The entries are lower case and carry their dot. Their order does not matter, and the list may
  // hold others besides.
  for (const std::string_view wanted : {".heic", ".heif", ".avif", ".png", ".webp", ".jpg"}) {
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), wanted), extensions.end()) << wanted;
  }
}

}  // namespace
}  // namespace dalvane::core
