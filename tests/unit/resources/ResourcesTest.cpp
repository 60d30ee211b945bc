/*
 * Checks the embedded images and the files in the build's pictures folder by their content. JPEGs
 * are examined twice: FrameMarker reads the raw bytes to tell the encoding, which the decoded
 * image does not show, and the decoder or LoadPicture then gives status and size. Documents are
 * checked as plain text, palette images and glyphs pixel by pixel. Most checks are parameterized,
 * so a new file or image needs an entry in the matching list of values to be covered.
 */
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "saver/core/pictures/JpegDecode.h"
#include "common/ReadFile.h"
#include "saver/core/pictures/LoadPicture.h"

namespace dalvane::resources {
namespace {

// The marker of the frame header (0xC0 baseline, 0xC2 progressive...), found
// by walking the segments from the start of the file; 0 when there is none.
int FrameMarker(std::span<const std::uint8_t> jpeg) {
  // The first two bytes are the start-of-image marker, which has no length field, so the walk
  // begins after them.
  std::size_t at = 2;
  // Four bytes must remain because the marker and its length are both read below. A segment that
  // does not start with 0xFF ends the walk with 0.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const int marker = jpeg[at + 1];
    // 0xC4, 0xC8 and 0xCC lie inside the range but do not start a frame: they are Huffman tables,
    // a reserved code and arithmetic coding conditions.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker;
    if (marker == 0xDA) return 0;  // picture data began without a frame header
    // The length is big-endian and counts its own two bytes but not the marker, hence the extra 2.
    // Bytes 00 10 give 16, so a segment at offset 2 is followed by one at 20.
    at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  return 0;
}

constexpr int kBaseline = 0xC0;

TEST(ClosingPicture, IsABaselineJpegOf1024By768) {
  const auto jpeg = ClosingJpeg();
  EXPECT_EQ(FrameMarker(jpeg), kBaseline);
  const core::DecodeResult decoded = core::DecodeJpeg(jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded.image.width, 1024);
  EXPECT_EQ(decoded.image.height, 768);
}

class ListPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(ListPicture, PassesTheShowsChecksAsABaselineJpegOf1024By768) {
  const std::filesystem::path path = std::filesystem::path(BuildPicturesFolder()) / GetParam();
  const auto size = std::filesystem::file_size(path);
  EXPECT_GE(size, core::kMinPictureBytes);
  EXPECT_LE(size, core::kMaxPictureBytes);
  const auto bytes = common::ReadWholeFile(path, {0, core::kMaxPictureBytes});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(FrameMarker(bytes.bytes), kBaseline);
  const core::PictureLoad load = core::LoadPicture(path);
  ASSERT_EQ(load.status, core::PictureStatus::Loaded);
  EXPECT_EQ(load.image.width, 1024);
  EXPECT_EQ(load.image.height, 768);
}

// Test names may hold only letters, digits and underscores, so the nine characters kept stop
// before the dot: dalvane01. A longer file name would need another cut.
INSTANTIATE_TEST_SUITE_P(Files, ListPicture,
                         ::testing::Values("dalvane01.jpg", "dalvane02.jpg", "dalvane03.jpg", "dalvane04.jpg"),
                         [](const auto& info) { return std::string(info.param).substr(0, 9); });

TEST(ListPictures, DifferFromEachOtherAndFromTheClosingPicture) {
  std::vector<std::vector<std::uint8_t>> all;
  for (const char* name : {"dalvane01.jpg", "dalvane02.jpg", "dalvane03.jpg", "dalvane04.jpg"}) {
    auto bytes = common::ReadWholeFile(std::filesystem::path(BuildPicturesFolder()) / name, {0, core::kMaxPictureBytes});
    ASSERT_TRUE(bytes) << name;
    all.push_back(std::move(bytes.bytes));
  }
  // The two iterators come from separate calls, so ClosingJpeg must refer to the same bytes each
  // time.
  all.emplace_back(ClosingJpeg().begin(), ClosingJpeg().end());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Starting at i + 1 compares each pair once and no picture with itself: five pictures give ten
    // comparisons.
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]) << i << " and " << j;
  }
}

class Document : public ::testing::TestWithParam<const char*> {};

TEST_P(Document, IsRichTextAWordProcessorOpens) {
  std::ifstream in(std::filesystem::path(BuildPicturesFolder()) / GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the very start, so the result is 0 or
  // npos.
  EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u);
  // Only the totals are compared; braces in a wrong order would still pass.
  EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
  EXPECT_EQ(text.find('@'), std::string::npos) << "every build setting was filled in";
  EXPECT_NE(text.find("Dalvane"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, Document, ::testing::Values("OrderForm.rtf", "Readme.doc"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

// The image is held as a function, so it is made when the test runs and not while the cases are
// being registered.
struct IndexedCase {
  const char* name;
  IndexedImage (*image)();
  int width, height;
  bool transparent;
};

void PrintTo(const IndexedCase& c, std::ostream* out) { *out << c.name; }

class IndexedPicture : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(IndexedPicture, HasItsSizeAndUsesOnlyItsPalette) {
  const IndexedCase& c = GetParam();
  const IndexedImage image = c.image();
  EXPECT_EQ(image.width, c.width);
  EXPECT_EQ(image.height, c.height);
  EXPECT_EQ(image.palette.size(), 256u);
  ASSERT_EQ(image.indices.size(), static_cast<std::size_t>(c.width * c.height));
  // For an opaque image the index is -1, which the cast turns into 255. The count then means
  // nothing, and only the transparent branch uses it.
  const auto transparentPixels =
      std::count(image.indices.begin(), image.indices.end(), static_cast<std::uint8_t>(image.transparentIndex));
  if (c.transparent) {
    ASSERT_GE(image.transparentIndex, 0);
    // The lower left corner decides a transparent bitmap's see-through colour.
    EXPECT_EQ(image.indices[static_cast<std::size_t>((c.height - 1) * c.width)], image.transparentIndex);
    EXPECT_GT(transparentPixels, 0);
    // The limit is three quarters of the image: for 97 x 38, 1843 + 921 = 2764 of 3686 pixels.
    EXPECT_LT(transparentPixels, c.width * c.height / 2 + c.width * c.height / 4);
  } else {
    EXPECT_EQ(image.transparentIndex, -1);
  }
  // A picture, not a fill: many colours in use.
  std::vector<bool> used(256);
  for (std::uint8_t i : image.indices) used[i] = true;
  EXPECT_GT(std::count(used.begin(), used.end(), true), 20);
}

INSTANTIATE_TEST_SUITE_P(Images, IndexedPicture,
                         ::testing::Values(IndexedCase{"Preview", PreviewPicture, 153, 113, false},
                                           IndexedCase{"Logo", Logo, 97, 38, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GlyphCase {
  const char* name;
  Glyph glyph;
  int width, height;
};

void PrintTo(const GlyphCase& c, std::ostream* out) { *out << c.name; }

class GlyphPicture : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphPicture, HasItsSizeWithClearCornersAndAVisibleMark) {
  const GlyphCase& c = GetParam();
  const RgbaImage image = GlyphImage(c.glyph);
  EXPECT_EQ(image.width, c.width);
  EXPECT_EQ(image.height, c.height);
  ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
  // Pixels are four bytes, row by row, with alpha last. For a 16 x 16 glyph the pixel 15,15 has
  // its alpha at (15 * 16 + 15) * 4 + 3 = 1023, the final byte.
  const auto alpha = [&](int x, int y) { return image.rgba[static_cast<std::size_t>((y * c.width + x) * 4 + 3)]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(c.width - 1, c.height - 1), 0);
  int opaque = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) opaque += alpha(x, y) > 200 ? 1 : 0;
  }
  // Faint edge pixels do not count towards the mark. Integer division gives 21 for a 16 x 16
  // glyph, so it needs at least 22 strong pixels; the 32 x 16 one needs 43.
  EXPECT_GT(opaque, c.width * c.height / 12);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphPicture,
                         ::testing::Values(GlyphCase{"Ok", Glyph::Ok, 16, 16}, GlyphCase{"Cancel", Glyph::Cancel, 16, 16},
                                           GlyphCase{"Ignore", Glyph::Ignore, 16, 16},
                                           GlyphCase{"Web", Glyph::Web, 32, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dalvane::resources
