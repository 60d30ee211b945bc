// Dates and country names as Windows writes them, in two locales; and the
// places index beside the program, where the saver looks first.
#include "saver/win32/Win32CaptionWords.h"

#include <gtest/gtest.h>

#include "saver/core/places/PlaceName.h"

namespace dalvane::win32 {
namespace {

TEST(Win32CaptionWords, DaysAndTimesInTheLocalesOwnLongFormat) {
  const core::CivilTime when{2023, 7, 14, 18, 32};
  EXPECT_EQ(Win32CaptionWords(L"de-DE").DayAndTime(when), "Freitag, 14. Juli 2023 18:32");
  EXPECT_EQ(Win32CaptionWords(L"en-US").DayAndTime(when), "Friday, July 14, 2023 6:32 PM");
  EXPECT_EQ(Win32CaptionWords(L"en-US").DayAndTime({2024, 2, 29, 0, 5}), "Thursday, February 29, 2024 12:05 AM");
}

// Windows' own name where it has one. Wine (8) has none (GEO_FRIENDLYNAME
// is not implemented there), so under Wine every country keeps the data's
// English name; a code no system knows keeps it everywhere.
TEST(Win32CaptionWords, CountriesAsWindowsNamesThemOrInEnglish) {
  Win32CaptionWords words;
  EXPECT_FALSE(words.CountryName("DE", "Germany").empty());
  EXPECT_EQ(words.CountryName("ZZ", "Nowhere"), "Nowhere");
  EXPECT_EQ(words.CountryName("", "Nowhere"), "Nowhere");
  EXPECT_EQ(words.CountryName("DEU", "Germany"), "Germany") << "not a two-letter code";
}

TEST(InstalledPlaces, TheIndexBesideTheProgramIsRead) {
  const std::optional<core::PlaceIndex> places = core::LoadSystemPlaces();
  ASSERT_TRUE(places) << "the build copies places.idx beside the tests";
  const std::optional<core::NamedPlace> named = core::NamePlace(*places, {37.8199, -122.4783});
  ASSERT_TRUE(named);
  EXPECT_EQ(core::PlaceText(*named, nullptr), "San Francisco, California, United States");
}

}  // namespace
}  // namespace dalvane::win32
