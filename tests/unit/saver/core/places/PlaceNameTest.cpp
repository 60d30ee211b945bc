// Naming a position on a small made-up map whose distances are worked out
// by hand: the distance bands, the weighing of population within the
// nearest place's country, and how the words are put together.
#include "saver/core/places/PlaceName.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

// On the equator a degree of longitude is 111.195 km, and so is a degree
// of latitude anywhere.
constexpr double kKmPerDegree = 111.195;

PlaceIndex Map() {
  PlaceTables tables;
  tables.countries = {{"AA", "Alpha"}, {"BB", "Beta"}, {"SG", "Singapore"}, {"DE", "Germany"}};
  tables.regions = {"Side A", "Side B", "Capital Region", "Capital", "Far Region"};
  tables.places = {
      // A town on a border, and a city twenty times its size 5.6 km across it.
      {"Border Town", {0, 0}, 20'000, 0, 0},
      {"Big City", {0, 0.05}, 2'000'000, 1, 1},
      // A city with a suburb 3.3 km from its centre.
      {"Metropolis", {1, 0}, 1'000'000, 0, 2},
      {"Suburb", {1, 0.03}, 16'000, 0, 2},
      // A capital whose region bears its name, and a city state.
      {"Capital", {2, 0}, 500'000, 0, 3},
      {"Singapore", {1.29, 103.85}, 3'500'000, 2, kNoRegion},
      // Alone: nothing else within 250 km.
      {"Lonely", {-30, 100}, 30'000, 1, 4},
      {"Unnamed Region Town", {-30, 60}, 30'000, 1, kNoRegion},
      {"Weil am Rhein", {47.59331, 7.62082}, 29'548, 3, kNoRegion},
  };
  return PlaceIndex::Build(tables);
}

// `km` south of a place on the map.
GeoPosition South(GeoPosition of, double km) { return {of.latitude - km / kKmPerDegree, of.longitude}; }

std::string Caption(const PlaceIndex& index, GeoPosition at) {
  const std::optional<NamedPlace> named = NamePlace(index, at);
  if (!named) return "(nothing)";
  return PlaceText(*named, [](std::string_view code, std::string_view english) {
    return code == "DE" ? std::string("Deutschland") : std::string(english);
  });
}

TEST(PlaceName, BandsWeighingAndWords) {
  const PlaceIndex index = Map();
  const GeoPosition lonely{-30, 100};
  const struct {
    const char* what;
    GeoPosition at;
    const char* caption;
  } cases[] = {
      {"at the place", lonely, "Lonely, Far Region, Beta"},
      {"9 km away: still in it", South(lonely, 9), "Lonely, Far Region, Beta"},
      {"11 km away: near it", South(lonely, 11), "near Lonely, Far Region, Beta"},
      {"49 km", South(lonely, 49), "near Lonely, Far Region, Beta"},
      {"51 km: its region", South(lonely, 51), "Far Region, Beta"},
      {"99 km", South(lonely, 99), "Far Region, Beta"},
      {"101 km: its country", South(lonely, 101), "Beta"},
      {"249 km", South(lonely, 249), "Beta"},
      {"251 km: nothing", South(lonely, 251), "(nothing)"},
      {"a region the data does not name", South({-30, 60}, 75), "Beta"},
      // 2.2 km from the town, 3.3 km from the city: weighed by population
      // alone the city would win (3.3 / cbrt(2,000,000) < 2.2 / cbrt(20,000)),
      // but it lies across the border.
      {"border town's edge", {0, 0.02}, "Border Town, Side A, Alpha"},
      {"nearer the city", {0, 0.03}, "Big City, Side B, Beta"},
      // 0.56 km from the suburb's centre, 2.8 km from the city's: the suburb.
      {"in the suburb", {1, 0.025}, "Suburb, Capital Region, Alpha"},
      // 1.7 km from each: a city 60 times as large counts as 4 times nearer.
      {"between suburb and city", {1, 0.015}, "Metropolis, Capital Region, Alpha"},
      {"region repeats the place", {2, 0.01}, "Capital, Alpha"},
      {"country repeats the place", {1.3, 103.86}, "Singapore"},
      {"country in the user's words", {47.6, 7.62}, "Weil am Rhein, Deutschland"},
  };
  for (const auto& c : cases) EXPECT_EQ(Caption(index, c.at), c.caption) << c.what;
  EXPECT_EQ(Caption(PlaceIndex::Build({}), {0, 0}), "(nothing)") << "no places at all";
}

TEST(PlaceName, WordsOfEachReach) {
  const auto text = [](NamedPlace named) { return PlaceText(named, nullptr); };
  EXPECT_EQ(text({PlaceReach::Near, "Dover", "England", "GB", "United Kingdom"}), "near Dover, England, United Kingdom");
  EXPECT_EQ(text({PlaceReach::Region, "", "Valais", "CH", "Switzerland"}), "Valais, Switzerland");
  EXPECT_EQ(text({PlaceReach::Country, "", "", "CH", "Switzerland"}), "Switzerland");
  EXPECT_EQ(text({PlaceReach::In, "Luxembourg", "Luxembourg", "LU", "Luxembourg"}), "Luxembourg");
  // A namer with nothing to say leaves the English name.
  EXPECT_EQ(PlaceText({PlaceReach::In, "Bern", "Bern", "CH", "Switzerland"},
                      [](std::string_view, std::string_view) { return std::string(); }),
            "Bern, Switzerland");
}

}  // namespace
}  // namespace dalvane::core
