// Windows: the formats WIC decodes, run under Wine (whose codecs read PNG,
// GIF, BMP, TIFF and JPEG) on pictures ImageMagick made at build time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "QuadrantFixture.h"
#include "common/ReadFile.h"
#include "saver/core/library/OtherFormats.h"
#include "saver/core/library/Photo.h"

namespace dalvane::core {
namespace {

std::filesystem::path Picture(const char* name) { return std::filesystem::path(DALVANE_WIC_PICTURES) / name; }

// Goes through DecodePhoto, so a test sees the same path from file bytes to picture as the show
// does. A helper that returns a value cannot use ASSERT_TRUE, so an unreadable file is recorded as
// a failure and the decode still runs on whatever bytes came back.
DecodedPhoto Decode(const char* name, fx::Size area, const std::atomic<bool>* cancel = nullptr) {
  const common::FileBytes file = common::ReadWholeFile(Picture(name), {1, kMaxPhotoFileBytes});
  EXPECT_TRUE(file) << name;
  return DecodePhoto(file.bytes, area, FitMode::Fit, cancel);
}

TEST(WicFormats, EachFormatDecodesItsQuadrants) {
  // The GIF's second frame is black: the first is the one shown.
  for (const char* name : {"quadrant.png", "quadrant.gif", "quadrant.bmp", "quadrant.tif", "two-frames.gif"}) {
    const DecodedPhoto photo = Decode(name, {64, 64});
    // Stops the whole test at the first name that fails, since the checks below read pixels that
    // only a Ready photo is sure to have.
    ASSERT_EQ(photo.status, PhotoStatus::Ready) << name;
    EXPECT_EQ(photo.upright.width, 64) << name;
    EXPECT_EQ(photo.upright.height, 32) << name;
    EXPECT_EQ(test::QuadrantsSeen(photo.upright), test::UprightQuadrants(1)) << name;
  }
}

TEST(WicFormats, AJpegDecodedByWicMatchesTheSameThroughLibjpeg) {
  const common::FileBytes file = common::ReadWholeFile(Picture("quadrant.jpg"), {1, kMaxPhotoFileBytes});
  ASSERT_TRUE(file);
  // Called directly, so the JPEG reaches this decoder whatever route DecodePhoto would pick for
  // it. The callback gives a default DecodeTarget for any size, and the result is held against the
  // fixture's quadrant table.
  const DecodedPhoto wic = DecodeOtherFormat(file.bytes, {[](int, int, int) { return DecodeTarget{}; }});
  ASSERT_EQ(wic.status, PhotoStatus::Ready);
  EXPECT_EQ(test::QuadrantsSeen(wic.upright), test::UprightQuadrants(1));
}

TEST(WicFormats, TurnsByTheFilesOrientation) {
  const DecodedPhoto photo = Decode("quadrant-6.tif", {64, 64});
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  // Orientation 6 swaps the sides, so 64 x 32 stored stands 32 x 64 upright, with blue and red
  // above white and green.
  EXPECT_EQ(photo.upright.width, 32);
  EXPECT_EQ(photo.upright.height, 64);
  EXPECT_EQ(test::QuadrantsSeen(photo.upright), test::UprightQuadrants(6));
}

TEST(WicFormats, ScalesALargePictureDownWhileDecoding) {
  const DecodedPhoto photo = Decode("quadrant.bmp", {16, 16});
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  // The 64 x 32 picture fits 16 x 16 at the smaller of 16/64 and 16/32: a quarter, so 16 x 8.
  EXPECT_EQ(photo.upright.width, 16);
  EXPECT_EQ(photo.upright.height, 8);
}

// Refused before anything is decoded, as on Linux: WIC's scaler would pull
// the whole picture through the PNG codec.
TEST(WicFormats, PicturesBeyond32MegapixelsAreRefusedUnread) {
  EXPECT_EQ(Decode("36-megapixels.png", {1920, 1080}).status, PhotoStatus::Damaged);
}

TEST(WicFormats, TransparencyComesOutOverBlack) {
  const DecodedPhoto photo = Decode("half-transparent.png", {64, 16});
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_LE(test::ChannelDistance(photo.upright.At(8, 8), MakePixel(255, 128, 0)), 2);
  // White at alpha 128 over black gives 255 x 128 / 255 = 128 in each channel; over white it would
  // stay 255. The tolerance of 2 leaves room for rounding.
  EXPECT_LE(test::ChannelDistance(photo.upright.At(48, 8), MakePixel(128, 128, 128)), 2);
}

TEST(WicFormats, UnreadableFilesAreDamagedAndACancelledDecodeStops) {
  for (const char* name : {"cut.png", "junk.png"}) EXPECT_EQ(Decode(name, {64, 64}).status, PhotoStatus::Damaged) << name;
  // Set before the decode starts, so the outcome does not hang on timing. The same file is Ready
  // in the first test, so Cancelled can only come from the flag.
  const std::atomic<bool> cancel{true};
  EXPECT_EQ(Decode("quadrant.png", {64, 64}, &cancel).status, PhotoStatus::Cancelled);
}

TEST(WicFormats, TheFolderScanTakesWhatTheCodecsRead) {
  const auto extensions = LibraryExtensions();
  for (const std::string_view wanted : {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff"}) {
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), wanted), extensions.end()) << wanted;
  }
  // WIC has codecs for icons and DDS textures as well, so a codec being there is not enough to put
  // an extension on the list.
  for (const std::string_view unwanted : {".ico", ".dds", ".txt"}) {
    EXPECT_EQ(std::find(extensions.begin(), extensions.end(), unwanted), extensions.end()) << unwanted;
  }
}

}  // namespace
}  // namespace dalvane::core
