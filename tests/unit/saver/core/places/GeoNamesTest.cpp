// GeoNames' three files as they are written, and the lines in them that
// do not parse.
#include "saver/core/places/GeoNames.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dalvane::core {
namespace {

// A cities15000.txt line: id, name, ascii name, alternate names, latitude,
// longitude, feature class and code, country, other countries, four
// division codes, population, elevation, model height, time zone, date.
std::string City(const std::string& name, const std::string& latitude, const std::string& longitude,
                 const std::string& country, const std::string& region, const std::string& population) {
  // An empty argument still leaves its tab, so the columns after it keep their places; the comma
  // in the alternate names must not split the field.
  return "1\t" + name + "\tascii\talt,names\t" + latitude + "\t" + longitude + "\tP\tPPL\t" + country + "\t\t" +
         region + "\t\t\t\t" + population + "\t\t12\tEurope/Berlin\t2020-01-01\n";
}

TEST(GeoNames, ReadsTheFieldsTheIndexUses) {
  // Only DE and BQ survive: the # line is a heading, XXX has three letters where a code has two,
  // and CH ends after three fields.
  std::istringstream countries(
      "# ISO\tISO3\tISO-Numeric\tfips\tCountry\tCapital\n"
      "DE\tDEU\t276\tGM\tGermany\tBerlin\t357021\t82927922\tEU\n"
      "BQ\tBES\t535\t\tBonaire, Saint Eustatius and Saba \t\t328\t18012\tNA\r\n"
      "XXX\tbad code\t0\t\tNowhere\n"
      "CH\tCHE\t756\n");  // too few fields: no country
  // A region's key is the country and the first division code joined by a dot, so DE with 01 finds
  // DE.01. The hex escape ends at the r; a letter from a to f there would be read as part of it.
  std::istringstream regions("DE.01\tBaden-W\xC3\xBCrttemberg\tBaden-Wuerttemberg\t2953481\nDE.16\tBerlin\tBerlin\t2950157\n");
  std::istringstream cities(City("Weil am Rhein", "47.59331", "7.62082", "DE", "01", "29548") +
                            City("Berlin", "52.52437", "13.41053", "DE", "16", "3426354") +
                            City("Kralendijk", "12.15", "-68.26667", "BQ", "00", "") +
                            City("Basel", "47.55839", "7.57327", "CH", "BS", "164488") +
                            City("Nowhere", "north", "7.6", "DE", "01", "5") +
                            City("Off the map", "91", "7.6", "DE", "01", "5") + "2\tcut short\t47.5\n");
  const PlaceTables tables = ReadGeoNames(cities, regions, countries);
  // The sizes are asserted, not just expected, because the lines below index into these vectors.
  ASSERT_EQ(tables.countries.size(), 2u);
  EXPECT_EQ(tables.countries[0].code, "DE");
  EXPECT_EQ(tables.countries[0].name, "Germany");
  EXPECT_EQ(tables.countries[1].name, "Bonaire, Saint Eustatius and Saba") << "trailing space and CR gone";
  ASSERT_EQ(tables.places.size(), 3u) << "Basel's country is unknown; a bad latitude, one past the pole and a cut line";
  const PlaceTables::Place& weil = tables.places[0];
  EXPECT_EQ(weil.name, "Weil am Rhein");
  EXPECT_DOUBLE_EQ(weil.position.latitude, 47.59331);
  EXPECT_DOUBLE_EQ(weil.position.longitude, 7.62082);
  EXPECT_EQ(weil.population, 29548u);
  // A place holds its country as an index into tables.countries: 0 is DE, 1 is BQ.
  EXPECT_EQ(weil.country, 0);
  // This must stop the test before the next line, where kNoRegion would be used as a subscript.
  ASSERT_NE(weil.region, kNoRegion);
  EXPECT_EQ(tables.regions[weil.region], "Baden-W\xC3\xBCrttemberg");
  EXPECT_EQ(tables.regions[tables.places[1].region], "Berlin");
  EXPECT_EQ(tables.regions.size(), 2u) << "only the regions some place lies in";
  const PlaceTables::Place& kralendijk = tables.places[2];
  EXPECT_EQ(kralendijk.region, kNoRegion) << "division 00 is none";
  EXPECT_EQ(kralendijk.population, 0u);
  EXPECT_EQ(kralendijk.country, 1);
}

TEST(GeoNames, AFolderWithoutTheFilesHasNoPlaces) {
  // A missing folder gives an empty result, which a caller can tell from an index holding no
  // places.
  EXPECT_FALSE(ReadGeoNamesFolder("/no/such/folder"));
}

}  // namespace
}  // namespace dalvane::core
