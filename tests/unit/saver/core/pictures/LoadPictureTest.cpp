/*
 * Checks what LoadPicture answers for files a picture folder may hold, good and bad. Each case
 * puts something at a path in a temporary folder, and one shared test then loads that path and
 * compares the status and the image that came with it. The case has to make its file before the
 * load, since the path is all that LoadPicture is given. A separate test covers decoding at a
 * reduced size.
 */
#include "saver/core/pictures/LoadPicture.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fixtures.h"

namespace dalvane::core {
namespace {

using resources::SampleLayout;
using test::Bytes;

// Every case lives in a folder whose name has spaces, quotes and non-ASCII
// (Windows allows no double quotes in a name).
#ifdef _WIN32
const std::filesystem::path kAwkwardFolder(u8"my pictures 'quoted' caf\u00e9 \u65e5\u672c");
#else
const std::filesystem::path kAwkwardFolder(u8"my pictures 'quoted' \"twice\" caf\u00e9 \u65e5\u672c");
#endif

Bytes SmallColourJpeg(SampleLayout layout, bool progressive) {
  // Samples per pixel: 1 for Grey, 3 for Rgb and 4 for the remaining layout used here, Cmyk. The
  // noise buffer must match the layout handed to the encoder.
  const int bytes = layout == SampleLayout::Grey ? 1 : layout == SampleLayout::Rgb ? 3 : 4;
  return test::Encode(64, 48, layout, test::NoiseSamples(64, 48, bytes, 3), 90, progressive);
}

Bytes TruncatedLargeJpeg() {
  Bytes jpeg = test::NoisyJpeg(480, 360);
  // Guards the cut below: resize would pad a shorter picture with zeros, not truncate it. Past
  // this check more than 10000 bytes are lost, and the 50000 left lie within the accepted file
  // sizes, so only the missing data can make the load fail.
  if (jpeg.size() <= 60000) throw std::logic_error("noise picture too small to cut");
  jpeg.resize(50000);
  return jpeg;
}

Bytes RenamedPng() {
  // The PNG signature and the start of its IHDR chunk (length 13). The filler brings the file to
  // an accepted size, so the content has to give it away, not the length or the .jpg name.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  png.resize(60000, 0x20);
  return png;
}

struct LoadCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // makes whatever sits at the path
  PictureStatus expected;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

std::function<void(const std::filesystem::path&)> FileOf(Bytes bytes) {
  // Captures the bytes by value, because the case runs long after the argument is gone.
  return [bytes](const std::filesystem::path& path) { test::WriteFile(path, bytes); };
}

const Bytes& Small() {
  static const Bytes jpeg = test::NoisyJpeg(64, 48);
  return jpeg;
}

class LoadPictureCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadPictureCases, GivesTheOutcomeTheShowNeeds) {
  test::TempFolder temp("load");
  const auto folder = temp.Path() / kAwkwardFolder;
  std::filesystem::create_directory(folder);
  const auto path = folder / "dalvane01.jpg";
  GetParam().make(path);

  const PictureLoad load = LoadPicture(path);
  EXPECT_EQ(load.status, GetParam().expected);
  // Every case expected to load is encoded at 64 x 48, so one pair of numbers serves them all. Any
  // other status must come with an empty image.
  if (load.status == PictureStatus::Loaded) {
    EXPECT_EQ(load.image.width, 64);
    EXPECT_EQ(load.image.height, 48);
  } else {
    EXPECT_TRUE(load.image.Empty());
  }
}

// The accepted sizes run from 40000 to 200000 bytes, both included. Cases about something else are
// padded to a size between them, so that the size check cannot decide their outcome. GoogleTest
// builds test names from the case names, which must therefore be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    BadInput, LoadPictureCases,
    ::testing::Values(
        LoadCase{"Absent", [](const auto&) {}, PictureStatus::NotFound},
        LoadCase{"FolderOfThatName", [](const auto& p) { std::filesystem::create_directory(p); },
                 PictureStatus::NotFound},
        LoadCase{"Empty", FileOf({}), PictureStatus::Damaged},
        LoadCase{"OneByteBelowTheMinimum", FileOf(test::PaddedTo(Small(), 39999)), PictureStatus::Damaged},
        LoadCase{"ExactlyTheMinimum", FileOf(test::PaddedTo(Small(), 40000)), PictureStatus::Loaded},
        LoadCase{"ExactlyTheMaximum", FileOf(test::PaddedTo(Small(), 200000)), PictureStatus::Loaded},
        LoadCase{"OneByteAboveTheMaximum", FileOf(test::PaddedTo(Small(), 200001)), PictureStatus::Damaged},
        LoadCase{"Truncated", FileOf(TruncatedLargeJpeg()), PictureStatus::Damaged},
        LoadCase{"PngRenamed", FileOf(RenamedPng()), PictureStatus::Damaged},
        LoadCase{"Progressive", FileOf(test::PaddedTo(SmallColourJpeg(SampleLayout::Rgb, true), 50000)),
                 PictureStatus::Loaded},
        LoadCase{"Greyscale", FileOf(test::PaddedTo(SmallColourJpeg(SampleLayout::Grey, false), 50000)),
                 PictureStatus::Loaded},
        LoadCase{"Cmyk", FileOf(test::PaddedTo(SmallColourJpeg(SampleLayout::Cmyk, false), 50000)),
                 PictureStatus::Loaded},
        LoadCase{"ClaimsSixtyThousandSquare",
                 FileOf(test::PaddedTo(test::WithClaimedSize(Small(), 60000, 60000), 50000)),
                 PictureStatus::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadPicture, DecodesLargePicturesScaledTowardTheTarget) {
  test::TempFolder temp("scaled");
  const auto path = temp.Path() / "dalvane03.jpg";
  // One flat colour compresses to very little, so the file is padded up to the smallest accepted
  // size.
  test::WriteFile(path, test::PaddedTo(test::Encode(1024, 768, SampleLayout::Rgb,
                                                    test::SolidSamples(1024, 768, {1, 2, 3})),
                                       40000));
  const PictureLoad load = LoadPicture(path, {320, 240});
  ASSERT_EQ(load.status, PictureStatus::Loaded);
  // Half of 1024 x 768 still covers the 320 x 240 target; a quarter, 256 x 192, would not.
  EXPECT_EQ(load.image.width, 512);
  EXPECT_EQ(load.image.height, 384);
}

}  // namespace
}  // namespace dalvane::core
