/*
 * Checks JPEG decoding on pictures encoded in memory: colours, layout, scaling, damaged data and
 * the limits on pixels, memory and scans. Most tests make raw samples, encode them, pass the bytes
 * to DecodeJpeg and look at the result, which tests true when there is a picture and otherwise
 * carries an error. To reach the size limits cheaply, a small file's header is rewritten to claim
 * other dimensions, so a claim that is accepted runs out of data and ends as Truncated. Tables of
 * cases feed the parameterised tests, and the two functions that choose the scale and the scan
 * allowance are also tested directly.
 */
#include "saver/core/pictures/JpegDecode.h"

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

using resources::SampleLayout;
using test::Bytes;

struct ColourCase {
  const char* name;
  SampleLayout layout;
  std::vector<std::uint8_t> samples;  // one pixel as stored in the file
  bool progressive;
  Pixel expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class DecodeColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(DecodeColours, SolidPictureComesBackInItsColour) {
  const ColourCase& c = GetParam();
  const Bytes jpeg = test::Encode(48, 40, c.layout, test::SolidSamples(48, 40, c.samples), 95, c.progressive);
  const DecodeResult result = DecodeJpeg(jpeg);
  ASSERT_TRUE(result) << static_cast<int>(result.error);
  ASSERT_EQ(result.image.width, 48);
  ASSERT_EQ(result.image.height, 40);
  // The four corners and one inner point: a fault in the last column or row would not show in the
  // middle.
  for (const auto& [x, y] : {std::pair{0, 0}, {47, 0}, {0, 39}, {47, 39}, {20, 17}}) {
    // JPEG is lossy, so even a solid colour may come back slightly off.
    EXPECT_LE(test::ChannelDistance(result.image.At(x, y), c.expected), 3)
        << std::hex << result.image.At(x, y) << " at " << std::dec << x << "," << y;
  }
  EXPECT_EQ(result.image.At(20, 17) & kOpaque, kOpaque) << "every decoded pixel is opaque";
}

// The CMYK cases are stored the Adobe way, every sample inverted: (C', M', Y',
// K') = (200, 100, 50, 255) is no black ink, so red = 200; K' = 128 halves it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodeColours,
    ::testing::Values(ColourCase{"BaselineRgb", SampleLayout::Rgb, {200, 100, 50}, false, MakePixel(200, 100, 50)},
                      ColourCase{"ProgressiveRgb", SampleLayout::Rgb, {10, 220, 130}, true, MakePixel(10, 220, 130)},
                      ColourCase{"Greyscale", SampleLayout::Grey, {90}, false, MakePixel(90, 90, 90)},
                      ColourCase{"ProgressiveGrey", SampleLayout::Grey, {200}, true, MakePixel(200, 200, 200)},
                      ColourCase{"CmykNoBlack", SampleLayout::Cmyk, {200, 100, 50, 255}, false,
                                 MakePixel(200, 100, 50)},
                      ColourCase{"CmykHalfBlack", SampleLayout::Cmyk, {200, 100, 50, 128}, false,
                                 MakePixel(100, 50, 25)},
                      ColourCase{"CmykFullInk", SampleLayout::Cmyk, {0, 255, 255, 255}, true, MakePixel(0, 255, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeJpeg, KeepsLeftRightAndTopBottomApart) {
  // Four quadrants of different colours catch a mirrored or swapped decode.
  const int size = 32;
  Bytes samples;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2;
      const bool bottom = y >= size / 2;
      // Red follows the column and green the row, giving black and red above green and yellow. A
      // left-right mirror would swap black with red, and exchanged axes would swap red with green.
      samples.insert(samples.end(), {static_cast<std::uint8_t>(right ? 255 : 0),
                                     static_cast<std::uint8_t>(bottom ? 255 : 0), 0});
    }
  }
  const DecodeResult result = DecodeJpeg(test::Encode(size, size, SampleLayout::Rgb, samples, 100));
  ASSERT_TRUE(result);
  // The points lie well away from the borders at 16, where compression mixes neighbouring colours.
  // The tolerance is still wider than for a solid picture.
  EXPECT_LE(test::ChannelDistance(result.image.At(2, 2), MakePixel(0, 0, 0)), 8);
  EXPECT_LE(test::ChannelDistance(result.image.At(29, 2), MakePixel(255, 0, 0)), 8);
  EXPECT_LE(test::ChannelDistance(result.image.At(2, 29), MakePixel(0, 255, 0)), 8);
  EXPECT_LE(test::ChannelDistance(result.image.At(29, 29), MakePixel(255, 255, 0)), 8);
}

struct BadDataCase {
  const char* name;
  Bytes data;
  DecodeError expected;
};

void PrintTo(const BadDataCase& c, std::ostream* out) { *out << c.name; }

// Takes the bytes by value, so it cuts a copy. keep must be below the length, since resize would
// otherwise pad with zeros and nothing would be cut.
Bytes Truncated(Bytes jpeg, std::size_t keep) {
  jpeg.resize(keep);
  return jpeg;
}

// The PNG signature and the start of its header chunk, padded to 50000 bytes so that the refusal
// comes from the contents and not from a lack of data.
Bytes PngStart() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  png.resize(50000, 0x55);
  return png;
}

class DecodeBadData : public ::testing::TestWithParam<BadDataCase> {};

// A failure must leave the image empty too, so a caller never gets a half-decoded picture along
// with an error.
TEST_P(DecodeBadData, FailsWithTheRightErrorAndNoPicture) {
  const DecodeResult result = DecodeJpeg(GetParam().data);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, GetParam().expected);
  EXPECT_TRUE(result.image.Empty());
}

// No bytes at all is NotJpeg, but a bare start marker is already a JPEG that ends too soon. 60000
// x 60000 is 3,600,000,000 pixels, more than a signed 32-bit integer holds, so the product needs a
// wider type. 8193 x 4096 is 33,558,528 pixels, just 4096 over the bound of 33,554,432.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DecodeBadData,
    ::testing::Values(
        BadDataCase{"Empty", {}, DecodeError::NotJpeg},
        BadDataCase{"PngSignature", PngStart(), DecodeError::NotJpeg},
        BadDataCase{"JustTheStartMarker", {0xFF, 0xD8}, DecodeError::Truncated},
        BadDataCase{"HeaderCutShort", Truncated(test::NoisyJpeg(64, 64), 100), DecodeError::Truncated},
        BadDataCase{"BaselineCutInTheMiddle", Truncated(test::NoisyJpeg(256, 256), 30000), DecodeError::Truncated},
        BadDataCase{"ProgressiveCutInTheMiddle", Truncated(test::NoisyJpeg(256, 256, true), 30000),
                    DecodeError::Truncated},
        BadDataCase{"ClaimsSixtyThousandSquare", test::WithClaimedSize(test::NoisyJpeg(64, 64), 60000, 60000),
                    DecodeError::TooLarge},
        BadDataCase{"ClaimsJustOverTheBound", test::WithClaimedSize(test::NoisyJpeg(64, 64), 8193, 4096),
                    DecodeError::TooLarge},
        BadDataCase{"ClaimsZeroWidth", test::WithClaimedSize(test::NoisyJpeg(64, 64), 0, 64),
                    DecodeError::NotJpeg}),
    [](const auto& info) { return std::string(info.param.name); });

// The 1024 x 512 target is exactly an eighth of the claimed size, so the output stays small
// although the claim is at the limit.
TEST(DecodeJpeg, ClaimedSizeJustWithinTheBoundIsNotRefusedAsTooLarge) {
  // 8192 x 4096 is exactly the bound; the data is too short for it, so it is
  // a truncated picture rather than a refused one.
  const DecodeResult result =
      DecodeJpeg(test::WithClaimedSize(test::NoisyJpeg(64, 64), 8192, 4096), DecodeTarget{1024, 512});
  EXPECT_EQ(result.error, DecodeError::Truncated);
}

// A progressive picture keeps its coefficients whole while it decodes, so
// libjpeg's memory follows the picture, up to the stated ceiling. Each file
// claims more pixels than its data holds: one let through ends Truncated.
TEST(DecodeJpeg, ProgressiveMemoryFollowsThePictureUpToTheCeiling) {
  struct Case {
    const char* name;
    Bytes jpeg;
    int width, height;
    DecodeError expected;
  };
  const Bytes grey = test::Encode(64, 64, SampleLayout::Grey, test::NoiseSamples(64, 64, 1, 3), 90, true);
  const Bytes cmyk = test::Encode(64, 64, SampleLayout::Cmyk, test::NoiseSamples(64, 64, 4, 4), 90, true);
  // The sizes in the names count two bytes per coefficient. 4:2:0 colour has 1.5 samples a pixel,
  // so 3 bytes, and 108 million pixels need 324 MB; grey has one sample, so 2 bytes. CMYK keeps
  // two full planes and two quarter planes, 2.5 samples or 5 bytes. The ceiling therefore lies
  // between 400 and 650 MB.
  const Case cases[] = {
      {"4:2:0 colour, 108 MP: 324 MB", test::NoisyJpeg(64, 64, true), 12000, 9000, DecodeError::Truncated},
      {"grey, 200 MP: 400 MB", grey, 16000, 12500, DecodeError::Truncated},
      // CMYK goes out as YCCK with its colour halved both ways, as Photoshop
      // writes it: 5 bytes a pixel.
      {"CMYK, 130 MP: 650 MB", cmyk, 10000, 13000, DecodeError::TooLarge},
      {"CMYK, 60 MP: 300 MB", cmyk, 8000, 7500, DecodeError::Truncated},
  };
  DecodeOptions options;
  // The 8192 x 4096 bound would refuse all four sizes before memory mattered. At 200 million the
  // grey case just passes, and the refusal of the 130-megapixel one can only come from its memory.
  options.maxPixels = 200'000'000;
  options.target = [](const JpegHeader&) { return DecodeTarget{1920, 1080}; };
  for (const Case& c : cases) {
    const DecodeResult result = DecodeJpeg(test::WithClaimedSize(c.jpeg, c.width, c.height), options);
    EXPECT_EQ(result.error, c.expected) << c.name;
  }
}

TEST(DecodeJpeg, ToleratesStrayBytesAfterTheEnd) {
  Bytes jpeg = test::NoisyJpeg(64, 64);
  // The bytes include 0xFF, which opens a marker, so the decoder must not go on looking for
  // markers once the picture has ended.
  jpeg.insert(jpeg.end(), {1, 2, 3, 0xFF, 0x00, 9});
  EXPECT_TRUE(DecodeJpeg(jpeg));
}

struct ScaleCase {
  int pictureWidth, pictureHeight;
  DecodeTarget target;
  int expected;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
  *out << c.pictureWidth << 'x' << c.pictureHeight << " to " << c.target.width << 'x' << c.target.height;
}

class ScaleChoice : public ::testing::TestWithParam<ScaleCase> {};

// The denominator is the largest of 1, 2, 4 and 8 at which both sides still cover the target, so
// later scaling only ever shrinks the picture.
TEST_P(ScaleChoice, NeverDecodesBelowTheTarget) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(ScaleDenominatorFor(c.pictureWidth, c.pictureHeight, c.target), c.expected);
}

// For 4000 x 3000 a quarter is 1000 x 750, too small for 1024 x 768, so a half is taken. 2046
// halves to 1023, one short, and stays at full size. An empty target also means full size, and
// 60000 x 40000 stops at 8 although an eighth is still far larger than needed.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaleChoice,
                         ::testing::Values(ScaleCase{1024, 768, {1024, 768}, 1}, ScaleCase{1024, 768, {1920, 1080}, 1},
                                           ScaleCase{1024, 768, {0, 0}, 1}, ScaleCase{2048, 1536, {1024, 768}, 2},
                                           ScaleCase{2047, 1536, {1024, 768}, 2},  // half rounds up to 1024 wide
                                           ScaleCase{2046, 1536, {1024, 768}, 1},
                                           ScaleCase{4000, 3000, {1024, 768}, 2}, ScaleCase{8192, 6144, {1024, 768}, 8},
                                           ScaleCase{60000, 40000, {640, 480}, 8},
                                           ScaleCase{4096, 800, {1024, 768}, 1},  // tall enough only at full size
                                           ScaleCase{4096, 3072, {1280, 1056}, 2}),
                         [](const auto& info) {
                           const ScaleCase& c = info.param;
                           // GoogleTest wants unique names of letters, digits and underscores. The
                           // target is part of the name because several cases share the picture
                           // size 1024 x 768.
                           return std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight) + "_to_" +
                                  std::to_string(c.target.width) + "x" + std::to_string(c.target.height);
                         });

TEST(DecodeJpeg, UsesDctScalingForALargePictureOnASmallScreen) {
  const Bytes jpeg = test::Encode(1024, 768, SampleLayout::Rgb, test::SolidSamples(1024, 768, {40, 80, 160}));
  const struct {
    DecodeTarget target;
    int width, height;
  } cases[] = {{{}, 1024, 768}, {{512, 384}, 512, 384}, {{300, 200}, 512, 384}, {{256, 192}, 256, 192}, {{100, 50}, 128, 96}};
  // A target between two steps takes the larger: for 300 x 200 a quarter is 256 wide, too narrow,
  // so the half, 512 x 384, is decoded. For 100 x 50 the eighth, 128 x 96, is enough.
  for (const auto& c : cases) {
    const DecodeResult result = DecodeJpeg(jpeg, c.target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.image.width, c.width) << c.target.width;
    EXPECT_EQ(result.image.height, c.height) << c.target.width;
    EXPECT_LE(test::ChannelDistance(result.image.At(c.width / 2, c.height / 2), MakePixel(40, 80, 160)), 3);
  }
}

// Makes a progressive grey picture with the given number of scans. Only the scan count changes
// between files of one size, so a different outcome must come from it.
Bytes ManyScanJpeg(int width, int height, int scans) {
  const Bytes samples = test::NoiseSamples(width, height, 1, 3);
  return resources::EncodeJpeg({width, height, SampleLayout::Grey, samples}, {90, true, scans});
}

// Scans up to the allowance decode; one more is refused before the picture's
// cost grows with it.
TEST(DecodeJpeg, ProgressiveScansAreLimitedByThePicturesSize) {
  struct Case {
    int width, height, scans;
    bool decodes;
  };
  const int small = MaxScansFor(320 * 240);
  const int large = MaxScansFor(2000 * 2000);
  // These confirm that the two sizes sit at opposite ends of the allowance, 76,800 pixels at the
  // upper limit and 4,000,000 at the lower. If the constants change so that this no longer holds,
  // the test stops here.
  ASSERT_EQ(small, kMaxScans);
  ASSERT_EQ(large, kMinScanAllowance);
  const Case cases[] = {
      {320, 240, 6, true}, {320, 240, small, true}, {320, 240, small + 1, false}, {320, 240, 694, false},
      {2000, 2000, large, true}, {2000, 2000, large + 1, false},
  };
  for (const Case& c : cases) {
    const DecodeResult result = DecodeJpeg(ManyScanJpeg(c.width, c.height, c.scans), DecodeTarget{1024, 768});
    EXPECT_EQ(static_cast<bool>(result), c.decodes) << c.width << "x" << c.height << " with " << c.scans << " scans";
    // A refusal has to name the scans as its reason; otherwise a file that failed for something
    // else would pass as limited.
    if (!c.decodes) {
      EXPECT_EQ(result.error, DecodeError::TooManyScans);
    }
  }
}

TEST(DecodeJpeg, ScanAllowanceShrinksWithTheSizeWithinItsBounds) {
  struct Case {
    std::uint64_t pixels;
    int scans;
  };
  // Between the limits the allowance is 80,000,000 divided by the pixels: 80 for one million, 40
  // for two. 1024 x 768 would give 101 and is held at kMaxScans, and zero pixels must give the
  // maximum without a division by zero.
  for (const Case& c : {Case{0, kMaxScans}, Case{1024 * 768, kMaxScans}, Case{1000 * 1000, 80},
                        Case{2000 * 1000, 40}, Case{kMaxDecodePixels, kMinScanAllowance}}) {
    EXPECT_EQ(MaxScansFor(c.pixels), c.scans) << c.pixels;
  }
}

TEST(DecodeJpegFile, ReadsAFileAndReportsAMissingOne) {
  test::TempFolder folder("decode-file");
  const auto path = folder.Path() / "small.jpg";
  test::WriteFile(path, test::NoisyJpeg(40, 30));
  const DecodeResult read = DecodeJpegFile(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.image.width, 40);
  EXPECT_EQ(DecodeJpegFile(folder.Path() / "absent.jpg").error, DecodeError::Unreadable);
  // The file that was just read is refused when at most 100 bytes are allowed, so the bound alone
  // makes the difference.
  EXPECT_EQ(DecodeJpegFile(path, {}, 100).error, DecodeError::Unreadable) << "longer than the bound";
}

}  // namespace
}  // namespace dalvane::core
