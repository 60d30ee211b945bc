// Both EXIF readers against the same table: libexif where the platform has
// it, and the small reader the Windows build uses.
#include "saver/core/library/ExifTags.h"

#include <gtest/gtest.h>

#include "PhotoFixtures.h"

namespace dalvane::core {
namespace {

using test::Bytes;
using test::ExifFields;

struct Case {
  const char* name;
  Bytes segment;
  int orientation;
  std::string takenAt;
};

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

std::vector<Case> Cases() {
  const Bytes full = test::ExifSegment({6, "2023:07:14 18:32:05", false});
  return {
      {"little_endian", test::ExifSegment({6, "", false}), 6, ""},
      {"big_endian_with_date", test::ExifSegment({8, "2021:01:02 03:04:05", true}), 8, "2021:01:02 03:04:05"},
      {"date_only", test::ExifSegment({0, "2020:12:31 23:59:59", false}), 1, "2020:12:31 23:59:59"},
      {"every_orientation_kept", test::ExifSegment({3, "", true}), 3, ""},
      {"orientation_out_of_range", test::ExifSegment({9, "", false}), 1, ""},
      {"orientation_zero_is_absent", test::ExifSegment({0, "", false}), 1, ""},
      {"no_signature", Bytes{'J', 'F', 'I', 'F', 0, 0, 'I', 'I', 42, 0}, 1, ""},
      {"empty", Bytes{}, 1, ""},
      {"cut_in_the_header", Cut(full, 10), 1, ""},
      {"cut_before_the_date", Cut(full, full.size() - 12), 6, ""},
  };
}

using Reader = PhotoTags (*)(std::span<const std::uint8_t>);

class ExifTagsTest : public ::testing::TestWithParam<std::pair<const char*, Reader>> {};

TEST_P(ExifTagsTest, ReadsOrientationAndDateOrGivesDefaults) {
  for (const Case& c : Cases()) {
    const PhotoTags tags = GetParam().second(c.segment);
    EXPECT_EQ(tags.orientation, c.orientation) << c.name;
    EXPECT_EQ(tags.takenAt, c.takenAt) << c.name;
  }
}

TEST_P(ExifTagsTest, SurvivesEveryCutAndFlippedByte) {
  const Bytes full = test::ExifSegment({6, "2023:07:14 18:32:05", true});
  for (std::size_t size = 0; size <= full.size(); ++size) GetParam().second(Cut(full, size));
  for (std::size_t at = 6; at < full.size(); ++at) {
    Bytes damaged = full;
    damaged[at] ^= 0xFF;
    const PhotoTags tags = GetParam().second(damaged);
    EXPECT_GE(tags.orientation, 1);
    EXPECT_LE(tags.orientation, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, ExifTagsTest,
                         ::testing::Values(std::pair<const char*, Reader>{"platform", ReadExifTags},
                                           std::pair<const char*, Reader>{"portable", ReadExifTagsPortable}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace dalvane::core
