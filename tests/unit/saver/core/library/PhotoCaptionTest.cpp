// What a library picture's caption says, and what it reads to say it.
#include "saver/core/library/PhotoCaption.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "CaptionFakes.h"

namespace dalvane::core {
namespace {

TEST(ParseTakenAt, CameraDatesAndWhatIsNoDate) {
  // The seconds may be missing and are dropped when present, since the result goes to the minute
  // only. The time itself is required. Each number just out of range (month 13, day 0, hour 24,
  // minute 60) is refused rather than carried over, and so is a sign, which a common number parser
  // might accept.
  const std::pair<const char*, std::optional<CivilTime>> cases[] = {
      {"2023:07:14 18:32:05", CivilTime{2023, 7, 14, 18, 32}},
      {"2023:07:14 18:32", CivilTime{2023, 7, 14, 18, 32}},
      {"1999:12:31 23:59:59", CivilTime{1999, 12, 31, 23, 59}},
      {"0000:00:00 00:00:00", std::nullopt},  // a camera without a clock
      {"    :  :     :  :  ", std::nullopt},
      {"2023:13:01 10:00:00", std::nullopt},
      {"2023:07:00 10:00:00", std::nullopt},
      {"2023:07:14 24:00:00", std::nullopt},
      {"2023:07:14 18:60:00", std::nullopt},
      {"2023:+7:14 18:32:05", std::nullopt},
      {"2023-07-14 18:32:05", std::nullopt},
      {"2023:07:14", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [exif, when] : cases) EXPECT_EQ(ParseTakenAt(exif), when) << exif;
}

// A map of one place, counted each time it is loaded.
struct CountingSources {
  int wordsMade = 0;
  int placesLoaded = 0;
  std::optional<CivilTime> modified = CivilTime{2020, 1, 2, 3, 4};

  // The functions hold `this`, so the object must stay in place and outlive the PhotoCaptions that
  // uses them. `modified` is read at the time of the call, not when the sources are handed out.
  CaptionSources Sources() {
    return {[this](const std::filesystem::path&) { return modified; },
            [this] {
              ++wordsMade;
              return MakeIsoCaptionWords();
            },
            [this] {
              ++placesLoaded;
              PlaceTables tables;
              tables.countries = {{"DE", "Germany"}};
              tables.regions = {"Baden-W\xC3\xBCrttemberg"};
              tables.places = {{"Weil am Rhein", {47.59331, 7.62082}, 29548, 0, 0}};
              return std::optional<PlaceIndex>(PlaceIndex::Build(tables));
            }};
  }
};

TEST(PhotoCaptions, EachMode) {
  const std::filesystem::path path = "/photos/2023/IMG_0042.JPG";
  // A little off the table's 47.59331, 7.62082, so the place has to be found as a near one and not
  // by equal coordinates.
  const GeoPosition weil{47.5933, 7.6208};
  const PhotoTags dated{6, "2023:07:14 18:32:05", weil};
  const PhotoTags undated{1, "", std::nullopt};
  const PhotoTags placeOnly{1, "", weil};
  // The region is taken as the table spells it, but the country is not: the table says "Germany"
  // and the caption "Deutschland".
  const std::string place = "Weil am Rhein, Baden-W\xC3\xBCrttemberg, Deutschland";
  const std::string separator(kCaptionSeparator);
  const struct {
    CaptionMode mode;
    PhotoTags tags;
    std::optional<CivilTime> modified;
    std::string caption;
  } cases[] = {
      {CaptionMode::None, dated, CivilTime{}, ""},
      {CaptionMode::Name, dated, CivilTime{}, "IMG_0042.JPG"},
      {CaptionMode::Date, dated, CivilTime{2020, 1, 2, 3, 4}, "2023-07-14 18:32"},
      {CaptionMode::Date, undated, CivilTime{2020, 1, 2, 3, 4}, "2020-01-02 03:04"},  // the file's date instead
      {CaptionMode::Date, undated, std::nullopt, ""},
      {CaptionMode::Place, dated, CivilTime{}, place},
      {CaptionMode::Place, undated, CivilTime{}, ""},  // no position, no place
      {CaptionMode::Place, {1, "", GeoPosition{30, -40}}, CivilTime{}, ""},  // far out at sea
      {CaptionMode::DatePlace, dated, CivilTime{}, "2023-07-14 18:32" + separator + place},
      {CaptionMode::DatePlace, undated, CivilTime{2020, 1, 2, 3, 4}, "2020-01-02 03:04"},
      {CaptionMode::DatePlace, placeOnly, std::nullopt, place},
      {CaptionMode::DatePlace, undated, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // Each case gets fresh sources and captions, so nothing loaded for one case can serve the
    // next.
    CountingSources sources;
    sources.modified = c.modified;
    PhotoCaptions captions(c.mode, sources.Sources());
    EXPECT_EQ(captions.For(path, c.tags), c.caption) << CaptionModeName(c.mode) << " " << c.tags.takenAt;
  }
}

// The words and the places are made at the first caption that needs them,
// and once: a show of names never reads them, a failed load is not tried
// again for every picture.
TEST(PhotoCaptions, ReadsWordsAndPlacesOnceAndOnlyWhenNeeded) {
  const PhotoTags placed{1, "2023:07:14 18:32:05", GeoPosition{47.5933, 7.6208}};
  const PhotoTags unplaced{1, "2023:07:14 18:32:05", std::nullopt};
  // Captions all the photos with one PhotoCaptions, as a show would, and returns how often the
  // words and the places were made, in that order.
  const auto run = [&](CaptionMode mode, const std::vector<PhotoTags>& photos, bool placesFail = false) {
    CountingSources sources;
    CaptionSources given = sources.Sources();
    if (placesFail) {
      // An empty optional stands for a failed load. The replacement counts its calls too,
      // otherwise a second try would go unseen.
      given.places = [&] {
        ++sources.placesLoaded;
        return std::optional<PlaceIndex>();
      };
    }
    PhotoCaptions captions(mode, given);
    for (const PhotoTags& tags : photos) captions.For("/p.jpg", tags);
    return std::pair(sources.wordsMade, sources.placesLoaded);
  };
  EXPECT_EQ(run(CaptionMode::Name, {placed, placed}), std::pair(0, 0));
  EXPECT_EQ(run(CaptionMode::Date, {placed, placed, placed}), std::pair(1, 0));
  EXPECT_EQ(run(CaptionMode::Place, {unplaced, unplaced}), std::pair(0, 0)) << "nothing to name, nothing read";
  // The first picture has no position and loads nothing, the second loads both, and the third uses
  // what is there.
  EXPECT_EQ(run(CaptionMode::Place, {unplaced, placed, placed}), std::pair(1, 1));
  EXPECT_EQ(run(CaptionMode::DatePlace, {placed, placed}, true), std::pair(1, 1)) << "a failed load is not retried";
}

// Tuples compare from the first field on, so with the year first and the minute last an earlier
// time is the smaller one: 2023-12-31 23:59 comes before 2024-01-01 00:00.
std::tuple<int, int, int, int, int> Fields(const CivilTime& t) { return {t.year, t.month, t.day, t.hour, t.minute}; }

CivilTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  // localtime returns a pointer to storage that later calls overwrite, so the result is copied at
  // once. Its years count from 1900 and its months from 0, hence the additions below.
  const std::tm local = *std::localtime(&now);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

TEST(PhotoCaptions, FileModifiedTimeOfARealFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "dalvane-caption-date.jpg";
  // The clock is read before and after the file is written, and the file's time must lie between
  // the two. Comparing with a single reading would fail whenever the minute changes in between.
  const CivilTime before = LocalNow();
  { std::ofstream(path) << "x"; }
  const std::optional<CivilTime> written = FileModifiedTime(path);
  const CivilTime after = LocalNow();
  // Removed before the checks, because a failed ASSERT leaves the test at once and the file would
  // stay in the temporary folder.
  std::filesystem::remove(path);
  ASSERT_TRUE(written);
  EXPECT_LE(Fields(before), Fields(*written)) << "in local time, to the minute";
  EXPECT_LE(Fields(*written), Fields(after));
  EXPECT_FALSE(FileModifiedTime("/no/such/file.jpg"));
}

}  // namespace
}  // namespace dalvane::core
