// The EXIF reader on segments made here: well-formed ones, cut and damaged
// ones, and the malformed entries cameras and editors write.
#include "saver/core/library/ExifTags.h"

#include <gtest/gtest.h>

#include "testing/ExifWriter.h"

namespace dalvane::core {
namespace {

using test::Bytes;
using test::ExifFields;
using test::RawEntry;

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

constexpr unsigned kOrientation = 0x0112, kExifPointer = 0x8769, kTakenAt = 0x9003;
constexpr unsigned kAscii = 2, kShort = 3, kLong = 4;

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
      // An orientation is one SHORT: two of them, or a LONG, is no orientation.
      {"orientation_with_count_two", test::ExifSegment({0, "", false}, {{kOrientation, kShort, 2, 6}}), 1, ""},
      {"orientation_with_count_zero", test::ExifSegment({0, "", true}, {{kOrientation, kShort, 0, 6}}), 1, ""},
      {"orientation_as_long", test::ExifSegment({0, "", false}, {{kOrientation, kLong, 1, 6}}), 1, ""},
      // A broken entry is passed over and a good one after it counts.
      {"bad_count_then_good", test::ExifSegment({8, "", false}, {{kOrientation, kShort, 3, 6}}), 8, ""},
      {"bad_type_then_good", test::ExifSegment({8, "", true}, {{kOrientation, kAscii, 1, 6}}), 8, ""},
      {"out_of_range_then_good", test::ExifSegment({3, "", false}, {{kOrientation, kShort, 1, 0}}), 3, ""},
      {"bad_pointer_then_good", test::ExifSegment({0, "2022:02:02 02:02:02", false}, {{kExifPointer, kShort, 1, 8}}),
       1, "2022:02:02 02:02:02"},
      {"empty_date_then_good",
       test::ExifSegment({0, "2019:05:06 07:08:09", false}, {}, {{kTakenAt, kAscii, 0, 0}}), 1, "2019:05:06 07:08:09"},
      {"pointer_outside_the_data", test::ExifSegment({6, "", false}, {{kExifPointer, kLong, 1, 60000}}), 6, ""},
  };
}

TEST(ExifTags, ReadsOrientationAndDateOrGivesDefaults) {
  for (const Case& c : Cases()) {
    const PhotoTags tags = ReadExifTags(c.segment);
    EXPECT_EQ(tags.orientation, c.orientation) << c.name;
    EXPECT_EQ(tags.takenAt, c.takenAt) << c.name;
  }
}

TEST(ExifTags, ReadsTheTiffStructureAloneAsHeifHoldsIt) {
  const Bytes segment = test::ExifSegment({5, "2019:05:05 05:05:05", true});
  const PhotoTags tags = ReadTiffTags(std::span(segment).subspan(6));
  EXPECT_EQ(tags.orientation, 5);
  EXPECT_EQ(tags.takenAt, "2019:05:05 05:05:05");
  EXPECT_EQ(ReadTiffTags(segment).orientation, 1) << "the signature is not part of the TIFF structure";
}

TEST(ExifTags, SurvivesEveryCutAndFlippedByte) {
  const Bytes full = test::ExifSegment({6, "2023:07:14 18:32:05", true});
  for (std::size_t size = 0; size <= full.size(); ++size) ReadExifTags(Cut(full, size));
  for (std::size_t at = 6; at < full.size(); ++at) {
    Bytes damaged = full;
    damaged[at] ^= 0xFF;
    const PhotoTags tags = ReadExifTags(damaged);
    EXPECT_GE(tags.orientation, 1);
    EXPECT_LE(tags.orientation, 8);
  }
}

}  // namespace
}  // namespace dalvane::core
