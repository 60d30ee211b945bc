// The EXIF reader on segments made here: well-formed ones, cut and damaged
// ones, and the malformed entries cameras and editors write.
#include "saver/core/library/ExifTags.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/ExifWriter.h"

namespace dalvane::core {
namespace {

using test::Bytes;
using test::ExifFields;
using test::RawEntry;

// A segment and what must be read from it. Orientation 1 and an empty date are the defaults,
// expected wherever the segment holds no usable value.
struct Case {
  const char* name;
  Bytes segment;
  int orientation;
  std::string takenAt;
};

// Keeps the first bytes only. The size must not exceed the length, or resize would pad with zeros
// instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The orientation and the pointer belong to the first directory; the date belongs to the EXIF
// directory that the pointer leads to. That is why a broken pointer is tested through the date.
constexpr unsigned kOrientation = 0x0112, kExifPointer = 0x8769, kTakenAt = 0x9003;
constexpr unsigned kAscii = 2, kShort = 3, kLong = 4;

// The fields in the first braces are the good entries; the raw entries after them stand ahead of
// the good ones, first for the main directory, then for the EXIF one. A row with orientation 0 and
// a raw orientation therefore has no good value to fall back on, and must give 1.
std::vector<Case> Cases() {
  // Source of the two cut rows. Ten bytes keep the six of the signature but only four of the eight
  // of the TIFF header, so nothing can be read. Losing the last 12 bytes costs the date, while the
  // orientation 6 survives.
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

// The GPS directory: a phone's four entries, and each way one of them can
// be malformed, alone (no position) and followed by a good one (which counts).
struct PositionCase {
  const char* name;
  std::vector<test::GpsEntry> gps;
  // Empty when the entries must give no position at all: a latitude without a usable longitude is
  // not half a position.
  std::optional<GeoPosition> position;
};

// These low numbers mean latitude and longitude only inside the GPS directory, so the reader has
// to know which directory it is in.
constexpr unsigned kLatitudeReference = 1, kLatitude = 2, kLongitudeReference = 3, kLongitude = 4;
constexpr unsigned kRational = 5, kSignedRational = 10, kGpsPointer = 0x8825;

// The Golden Gate Bridge as a phone writes it: 37 49' 11.64" N, 122 28' 41.88" W.
std::vector<test::GpsEntry> GoldenGateWith(std::optional<test::GpsEntry> extra, bool extraFirst = true) {
  // A position is four entries, a reference letter and three rationals for each axis. Here 37 +
  // 49/60 + 11.64/3600 gives 37.8199, and the W makes the longitude negative.
  std::vector<test::GpsEntry> gps = test::GpsPosition(37.8199, -122.4783);
  // Placed first by default, so the reader meets the extra entry before the good one with the same
  // tag.
  if (extra) gps.insert(extraFirst ? gps.begin() : gps.end(), *extra);
  return gps;
}

std::vector<PositionCase> PositionCases() {
  const GeoPosition bridge{37.8199, -122.4783};
  const auto bad = [](test::GpsEntry entry) { return std::optional<test::GpsEntry>(std::move(entry)); };
  // A latitude of 37 49' 11.64" with one part changed.
  const auto latitude = [](std::vector<std::uint32_t> rationals) { return test::GpsDegrees(kLatitude, rationals); };
  std::vector<PositionCase> cases = {
      {"north_west", test::GpsPosition(37.8199, -122.4783), bridge},
      {"south_east", test::GpsPosition(-33.8568, 151.2153), GeoPosition{-33.8568, 151.2153}},
      {"the_poles_and_the_antimeridian", test::GpsPosition(-90, 180), GeoPosition{-90, 180}},
      {"decimal_degrees_in_the_first_part",
       {test::GpsReference(kLatitudeReference, "N"), latitude({378199, 10000, 0, 1, 0, 1}),
        test::GpsReference(kLongitudeReference, "W"), test::GpsDegrees(kLongitude, {1224783, 10000, 0, 1, 0, 1})},
       bridge},
      {"no_gps_directory", {}, std::nullopt},
      {"latitude_only", {test::GpsReference(kLatitudeReference, "N"), latitude({37, 1, 49, 1, 1164, 100})},
       std::nullopt},
  };
  // Each malformed entry: alone in the place of the good one, then before it.
  const std::pair<const char*, test::GpsEntry> malformed[] = {
      {"zero_denominator", latitude({37, 1, 49, 0, 1164, 100})},
      {"minutes_of_sixty", latitude({37, 1, 60, 1, 0, 1})},
      {"seconds_of_sixty", latitude({37, 1, 49, 1, 6000, 100})},
      {"past_the_pole", latitude({90, 1, 0, 1, 1, 100})},
      {"two_rationals", latitude({37, 1, 49, 1})},
      {"signed_rationals", {kLatitude, kSignedRational, 3, "", {37, 1, 49, 1, 1164, 100}}},
      // Three RATIONALs are 24 bytes: the entry holds their offset, past the end.
      {"value_past_the_end", {kLatitude, kRational, 3, "", {60000}}},
      {"reference_not_a_side", test::GpsReference(kLatitudeReference, "E")},
      {"reference_a_word", test::GpsReference(kLatitudeReference, "North")},
      {"reference_lower_case", test::GpsReference(kLatitudeReference, "n")},
      {"reference_empty", {kLatitudeReference, 2, 0, "", {}}},
      {"reference_as_rational", {kLatitudeReference, kRational, 1, "", {1, 1}}},
  };
  // Each malformed entry gives two rows: alone it must cost the position, and ahead of a good
  // entry it must cost nothing.
  for (const auto& [name, entry] : malformed) {
    std::vector<test::GpsEntry> alone = GoldenGateWith(std::nullopt);
    // Removes the good entry with the same tag. The other three stay well formed, so a missing
    // position can only be due to the malformed one.
    std::erase_if(alone, [&](const test::GpsEntry& good) { return good.tag == entry.tag; });
    alone.push_back(entry);
    cases.push_back({name, alone, std::nullopt});
    cases.push_back({name, GoldenGateWith(bad(entry)), bridge});
  }
  // A hundredth of a second past 180 degrees. The limits themselves are allowed, as the row with
  // the pole and the antimeridian shows, so the check has to be made on the sum and not on the
  // degrees alone.
  cases.push_back({"longitude_past_the_antimeridian",
                   {test::GpsReference(kLatitudeReference, "N"), latitude({37, 1, 49, 1, 1164, 100}),
                    test::GpsReference(kLongitudeReference, "E"), test::GpsDegrees(kLongitude, {180, 1, 0, 1, 1, 100})},
                   std::nullopt});
  return cases;
}

TEST(ExifTags, ReadsThePositionOnlyFromWellFormedGpsEntries) {
  // Both byte orders, as the directories, offsets and rationals all have to be read in the order
  // the header names.
  for (const bool bigEndian : {false, true}) {
    for (const PositionCase& c : PositionCases()) {
      const PhotoTags tags = ReadExifTags(test::ExifSegment({6, "2023:07:14 18:32:05", bigEndian, c.gps}));
      // ASSERT, because the lines below read through the optional.
      ASSERT_EQ(tags.position.has_value(), c.position.has_value()) << c.name << (bigEndian ? " (MM)" : " (II)");
      if (c.position) {
        // A millionth of a degree of latitude is about 11 cm on the ground, well below the
        // hundredth of a second the malformed rows turn on.
        EXPECT_NEAR(tags.position->latitude, c.position->latitude, 1e-6) << c.name;
        EXPECT_NEAR(tags.position->longitude, c.position->longitude, 1e-6) << c.name;
      }
      // Orientation and date must come through whatever the GPS entries hold: a bad position never
      // spoils the other tags.
      EXPECT_EQ(tags.orientation, 6) << c.name;
      EXPECT_EQ(tags.takenAt, "2023:07:14 18:32:05") << c.name;
    }
  }
}

TEST(ExifTags, GpsPointerOfTheWrongShapeOrOutsideTheDataIsNoPosition) {
  // Puts the given pointer ahead of a good one to latitude 1, longitude 2, so the result tells
  // whether the reader went on to the good one.
  const auto withPointer = [](test::RawEntry pointer) {
    return ReadExifTags(test::ExifSegment({0, "", false, test::GpsPosition(1, 2)}, {pointer}));
  };
  // The shape decides, not the target: a single LONG is a valid pointer and is followed, even to
  // offset 60000 where there is nothing. Only a pointer of the wrong type is passed over.
  EXPECT_FALSE(withPointer({kGpsPointer, kLong, 1, 60000}).position) << "a good pointer after it is never reached";
  const PhotoTags passedOver = withPointer({kGpsPointer, kShort, 1, 8});
  ASSERT_TRUE(passedOver.position) << "a SHORT pointer is passed over for the good one";
  EXPECT_NEAR(passedOver.position->latitude, 1, 1e-6);
  EXPECT_NEAR(passedOver.position->longitude, 2, 1e-6);
  // A GPS directory that is the first directory itself holds no GPS tags.
  EXPECT_FALSE(ReadExifTags(test::ExifSegment({0, "", false}, {{kGpsPointer, kLong, 1, 8}})).position);
}

TEST(ExifTags, ReadsTheTiffStructureAloneAsHeifHoldsIt) {
  const Bytes segment = test::ExifSegment({5, "2019:05:05 05:05:05", true, test::GpsPosition(47.5933, 7.6208)});
  // Drops the six signature bytes, Exif and two zeros, so that the span starts at the byte order
  // mark. Offsets inside the structure count from there.
  const PhotoTags tags = ReadTiffTags(std::span(segment).subspan(6));
  EXPECT_EQ(tags.orientation, 5);
  EXPECT_EQ(tags.takenAt, "2019:05:05 05:05:05");
  ASSERT_TRUE(tags.position);
  EXPECT_NEAR(tags.position->latitude, 47.5933, 1e-6);
  EXPECT_NEAR(tags.position->longitude, 7.6208, 1e-6);
  EXPECT_EQ(ReadTiffTags(segment).orientation, 1) << "the signature is not part of the TIFF structure";
}

TEST(ExifTags, SurvivesEveryCutAndFlippedByte) {
  const Bytes full = test::ExifSegment({6, "2023:07:14 18:32:05", true, test::GpsPosition(-16.42, 179.4)});
  // Every length from nothing to the whole segment. The results are not looked at: the reader only
  // has to return without reading past the end.
  for (std::size_t size = 0; size <= full.size(); ++size) ReadExifTags(Cut(full, size));
  // Starts behind the signature, since a damaged signature would end the reading at once and test
  // nothing further in.
  for (std::size_t at = 6; at < full.size(); ++at) {
    Bytes damaged = full;
    // Turns over all eight bits, so a 6 becomes 0xF9. Counts, types and offsets turn into wild
    // values this way, one byte at a time.
    damaged[at] ^= 0xFF;
    const PhotoTags tags = ReadExifTags(damaged);
    // A flipped byte may well give another valid value, so only the ranges are held: orientation 1
    // to 8, and a position on the globe if there is one.
    EXPECT_GE(tags.orientation, 1);
    EXPECT_LE(tags.orientation, 8);
    if (tags.position) {
      EXPECT_LE(std::abs(tags.position->latitude), 90);
      EXPECT_LE(std::abs(tags.position->longitude), 180);
    }
  }
}

}  // namespace
}  // namespace dalvane::core
