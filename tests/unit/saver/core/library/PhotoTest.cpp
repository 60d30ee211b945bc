// A library picture from file bytes to frame: formats, EXIF orientation on
// tiny JPEGs made here, decoding no larger than needed, and failures.
#include "saver/core/library/Photo.h"
#include "saver/core/library/Orientation.h"

#include <gtest/gtest.h>

#include "testing/ExifWriter.h"
#include "QuadrantFixture.h"
#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

using test::Bytes;
using test::QuadrantAt;

Bytes QuadrantJpeg(int width, int height) {
  return test::Encode(width, height, resources::SampleLayout::Rgb, test::QuadrantSamples(width, height), 95);
}

TEST(DecodePhoto, TurnsEachOrientationUpright) {
  // Stored as R G / B W, 64 x 32.
  const Bytes jpeg = QuadrantJpeg(64, 32);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const Bytes file = test::WithExif(jpeg, test::ExifSegment({orientation, "", orientation % 2 == 0}));
    const DecodedPhoto photo = DecodePhoto(file, {64, 64}, FitMode::Fit);
    ASSERT_EQ(photo.status, PhotoStatus::Ready) << orientation;
    EXPECT_EQ(photo.upright.width, SwapsSides(orientation) ? 32 : 64) << orientation;
    EXPECT_EQ(test::QuadrantsSeen(photo.upright), test::UprightQuadrants(orientation)) << "orientation " << orientation;
  }
}

TEST(DecodePhoto, DecodesNoLargerThanTheFrameNeeds) {
  // 1600 x 1200 stored on its side (orientation 6) shown 1200 high: it is
  // 900 x 1200 upright there, so a quarter (400 x 300) would be too small and
  // a half (800 x 600, upright 600 x 800) too; full size it is. On a 600-high
  // screen the half is enough.
  const Bytes file = test::WithExif(QuadrantJpeg(1600, 1200), test::ExifSegment({6, "", false}));
  EXPECT_EQ(DecodePhoto(file, {1920, 1200}, FitMode::Fit).upright.height, 1600);
  EXPECT_EQ(DecodePhoto(file, {1000, 600}, FitMode::Fit).upright.height, 800);
  EXPECT_EQ(DecodePhoto(file, {1000, 300}, FitMode::Fit).upright.height, 400);
  // Fill needs the width covered: 1000 wide means the full 1200 stored rows.
  EXPECT_EQ(DecodePhoto(file, {1000, 300}, FitMode::Fill).upright.width, 1200);
  // Moving, it is prepared 1.15 times larger: 720 high it is 828, which
  // the half (800) no longer covers.
  EXPECT_EQ(DecodePhoto(file, PhotoRequest{{1000, 720}, FitMode::Fit, MotionMode::None}).upright.height, 800);
  EXPECT_EQ(DecodePhoto(file, PhotoRequest{{1000, 720}, FitMode::Fit, MotionMode::PanZoom}).upright.height, 1600);
}

TEST(DecodePhoto, AcceptsPicturesFarBeyondTheLitePixelLimit) {
  // A header claiming 16000 x 12500 (200 megapixels) of flat grey: allowed,
  // and decoded at an eighth.
  const Bytes big = test::Encode(16000, 12500, resources::SampleLayout::Grey, test::SolidSamples(16000, 12500, {90}));
  const DecodedPhoto photo = DecodePhoto(big, {1920, 1080}, FitMode::Fit);
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_EQ(photo.upright.width, 2000);
  const Bytes beyond = test::WithClaimedSize(big, 20000, 12500);
  EXPECT_EQ(DecodePhoto(beyond, {1920, 1080}, FitMode::Fit).status, PhotoStatus::Damaged);
}

TEST(DecodePhoto, DamagedOrUnknownDataIsDamaged) {
  const Bytes jpeg = QuadrantJpeg(64, 32);
  const Bytes cases[] = {Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), Bytes{'G', 'I', 'F', '8', '9', 'a'},
                         Bytes{}, Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}};
  for (const Bytes& file : cases) EXPECT_EQ(DecodePhoto(file, {64, 64}, FitMode::Fit).status, PhotoStatus::Damaged);
  const std::atomic<bool> cancel{true};
  EXPECT_EQ(DecodePhoto(jpeg, {64, 64}, FitMode::Fit, &cancel).status, PhotoStatus::Cancelled);
}

TEST(PreparePhoto, PreparedForItsPlaceAndTellsMissingFromDamaged) {
  test::TempFolder folder("library-prepare");
  test::WriteFile(folder.Path() / "wide.jpg", QuadrantJpeg(64, 32));
  test::WriteFile(folder.Path() / "bad.jpg", Bytes{0xFF, 0xD8, 0xFF, 0});
  const PreparedPhoto photo = PreparePhoto(folder.Path() / "wide.jpg", PhotoRequest{{64, 64}, FitMode::Fit});
  ASSERT_EQ(photo.status, PhotoStatus::Ready);
  EXPECT_EQ(photo.upright, (fx::Size{64, 32}));
  ASSERT_EQ(photo.photo.width, 64) << "the place's size: the bars are the frame's";
  ASSERT_EQ(photo.photo.height, 32);
  EXPECT_EQ(QuadrantAt(photo.photo, 8, 8), 0);
  EXPECT_EQ(QuadrantAt(photo.photo, 56, 24), 3);
  EXPECT_EQ(PreparePhoto(folder.Path() / "bad.jpg", PhotoRequest{{64, 64}}).status, PhotoStatus::Damaged);
  EXPECT_EQ(PreparePhoto(folder.Path() / "gone.jpg", PhotoRequest{{64, 64}}).status, PhotoStatus::Missing);
}

// The same photo for each request: moving, 1.15 times its place; a portrait
// to be paired on a wide area, for its half.
TEST(PreparePhoto, EachRequestGetsThePhotoAtItsPlacingsSize) {
  test::TempFolder folder("library-prepare-requests");
  // 64 x 32 stored on its side: 32 x 64 upright.
  test::WriteFile(folder.Path() / "tall.jpg", test::WithExif(QuadrantJpeg(64, 32), test::ExifSegment({6, "", false})));
  struct Case {
    const char* name;
    PhotoRequest request;
    fx::Size prepared;
  };
  const Case cases[] = {
      {"fit", {{128, 64}, FitMode::Fit, MotionMode::None, false}, {32, 64}},
      {"fit, moving", {{128, 64}, FitMode::Fit, MotionMode::PanZoom, false}, {37, 74}},
      {"fill", {{128, 64}, FitMode::Fill, MotionMode::None, false}, {128, 64}},
      {"fill, for a half", {{128, 64}, FitMode::Fill, MotionMode::None, true}, {64, 64}},
      {"fill, moving, for a half", {{128, 64}, FitMode::Fill, MotionMode::PanZoom, true}, {74, 96}},
  };
  for (const Case& c : cases) {
    const PreparedPhoto photo = PreparePhoto(folder.Path() / "tall.jpg", c.request);
    ASSERT_EQ(photo.status, PhotoStatus::Ready) << c.name;
    EXPECT_EQ(photo.upright, (fx::Size{32, 64})) << c.name;
    EXPECT_EQ((fx::Size{photo.photo.width, photo.photo.height}), c.prepared) << c.name;
    EXPECT_EQ(c.prepared, PlacingFor(c.request, photo.upright).placing.prepared) << c.name;
  }
}

// A frame the system cannot give memory for: an area no address space
// holds stands for a machine short of memory. The worker must not die of it.
TEST(PreparePhoto, MemoryRefusedForTheFrameIsAPictureTooLarge) {
  test::TempFolder folder("library-prepare-memory");
  test::WriteFile(folder.Path() / "turned.jpg",
                  test::WithExif(QuadrantJpeg(64, 32), test::ExifSegment({6, "", false})));
  for (const FitMode fit : {FitMode::Fit, FitMode::Fill, FitMode::Stretch}) {
    PreparedPhoto photo;
    EXPECT_NO_THROW(photo = PreparePhoto(folder.Path() / "turned.jpg", PhotoRequest{{1 << 30, 1 << 30}, fit}));
    EXPECT_EQ(photo.status, PhotoStatus::Damaged);
    EXPECT_TRUE(photo.photo.Empty());
  }
}

}  // namespace
}  // namespace dalvane::core
