// The index against a plain search of every place: nearest and within a
// distance, at the poles and across the antimeridian too; its file read
// back whole, and refused when damaged.
#include "saver/core/places/PlaceIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

namespace dalvane::core {
namespace {

// Great-circle distance in kilometres, the yardstick for the index. The antimeridian needs no
// special case: from longitude 180 to -180 dLon is a full turn, the sine of its half is zero to
// within rounding, and so is the distance.
double Haversine(GeoPosition a, GeoPosition b) {
  const double radians = std::numbers::pi / 180;
  const double dLat = (b.latitude - a.latitude) * radians, dLon = (b.longitude - a.longitude) * radians;
  const double h = std::pow(std::sin(dLat / 2), 2) +
                   std::cos(a.latitude * radians) * std::cos(b.latitude * radians) * std::pow(std::sin(dLon / 2), 2);
  // For points on opposite sides of the earth rounding can lift the root just above 1, where asin
  // gives NaN.
  return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

// Places scattered over the whole earth, a cluster on each side of the
// antimeridian and one at each pole among them.
PlaceTables Scattered(int count, unsigned seed) {
  // A fixed seed gives the same places on each run, so a failure can be repeated.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1, 1), longitude(-180, 180);
  PlaceTables tables;
  tables.countries = {{"AA", "Alpha"}, {"BB", "Beta"}};
  tables.regions = {"North", "South"};
  for (int i = 0; i < count; ++i) {
    // Uniform over the sphere: the sine of the latitude is uniform.
    const double latitude = std::asin(unit(random)) * 180 / std::numbers::pi;
    // The population is the running number, which tells the places apart. Every third place has no
    // region: number 3 gets country 1 and none, number 4 gets country 0 and region 0.
    tables.places.push_back({"p" + std::to_string(i), {latitude, longitude(random)}, static_cast<std::uint32_t>(i),
                             static_cast<std::uint16_t>(i % 2), static_cast<std::uint16_t>(i % 3 == 0 ? kNoRegion : i % 2)});
  }
  // The first two are about 24 km apart though their longitudes differ by 359.8, so a search that
  // compares raw longitudes would miss one from the other. All four share a name and a population.
  for (const GeoPosition at : {GeoPosition{-16.4, 179.9}, GeoPosition{-16.5, -179.9}, GeoPosition{90, 0},
                               GeoPosition{-90, 45}}) {
    tables.places.push_back({"edge", at, 1, 0, kNoRegion});
  }
  return tables;
}

// The fixed probes come first: each pole, where the longitude must not matter, and the
// antimeridian written both as 180 and as -180. The 400 random ones are uniform in latitude, so
// they lie denser towards the poles than the places do.
std::vector<GeoPosition> Probes(unsigned seed) {
  std::vector<GeoPosition> probes = {{90, 0},      {90, 123},   {-90, -77},  {0, 180},    {0, -180},
                                     {-16.45, 180}, {-16.45, -180}, {89.9, 179.9}, {-89.99, -0.01}};
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> latitude(-90, 90), longitude(-180, 180);
  for (int i = 0; i < 400; ++i) probes.push_back({latitude(random), longitude(random)});
  return probes;
}

TEST(PlaceIndex, NearestIsThatOfAPlainSearch) {
  const PlaceTables tables = Scattered(3000, 5);
  const PlaceIndex index = PlaceIndex::Build(tables);
  ASSERT_EQ(index.Count(), tables.places.size());
  for (const GeoPosition probe : Probes(6)) {
    // Larger than any distance on earth, which is at most about 20,015 km, so the first place
    // replaces it.
    double best = 1e9;
    for (const PlaceTables::Place& place : tables.places) best = std::min(best, Haversine(probe, place.position));
    const std::optional<PlaceIndex::Found> found = index.Nearest(probe);
    ASSERT_TRUE(found);
    // Half a metre for the single-precision points, and the floor of the
    // chord formula's rounding near zero.
    EXPECT_NEAR(found->kilometres, best, 0.002) << probe.latitude << ", " << probe.longitude;
  }
  EXPECT_FALSE(PlaceIndex::Build({}).Nearest({1, 2})) << "an empty index has no nearest place";
}

TEST(PlaceIndex, WithinFindsWhatAPlainSearchFinds) {
  const PlaceTables tables = Scattered(3000, 7);
  const PlaceIndex index = PlaceIndex::Build(tables);
  // On average about 0.05, 3 and 114 of the 3000 random places lie within these radii, so empty,
  // short and long results are all compared.
  for (const double radius : {50.0, 400.0, 2500.0}) {
    for (const GeoPosition probe : Probes(8)) {
      // A multiset, since the edge places have equal keys: a set would hide one of them missing or
      // one place reported twice.
      std::multiset<std::string> expected, found;
      bool onTheEdge = false;
      for (const PlaceTables::Place& place : tables.places) {
        const double distance = Haversine(probe, place.position);
        // One place this close to the radius drops the whole probe, because the index and the
        // plain search may round it differently.
        onTheEdge = onTheEdge || std::abs(distance - radius) < 0.001;
        if (distance <= radius) expected.insert(place.name + "@" + std::to_string(place.population));
      }
      // A place within a metre of the edge may fall on either side.
      if (onTheEdge) continue;
      index.ForEachWithin(probe, radius, [&](const PlaceIndex::Found& f) {
        found.insert(std::string(index.Name(f.place)) + "@" + std::to_string(index.Population(f.place)));
        EXPECT_LE(f.kilometres, radius + 0.001);
      });
      EXPECT_EQ(found, expected) << radius << " km of " << probe.latitude << ", " << probe.longitude;
    }
  }
}

TEST(PlaceIndex, BuildLeavesOutPlacesOfNoKnownCountryOrRegion) {
  PlaceTables tables;
  tables.countries = {{"DE", "Germany"}};
  tables.regions = {"Berlin"};
  // The tables hold one country and one region, so index 1 is just past the end of either.
  // kNoRegion is the one value outside the regions that keeps its place.
  tables.places = {{"kept", {52.5, 13.4}, 1, 0, 0},
                   {"no region", {52.4, 13.0}, 2, 0, kNoRegion},
                   {"bad country", {1, 1}, 3, 1, 0},
                   {"bad region", {2, 2}, 4, 0, 1}};
  const PlaceIndex index = PlaceIndex::Build(tables);
  ASSERT_EQ(index.Count(), 2u);
  // Places are looked up by position, as the index need not number them in the table's order.
  // Count was asserted above, so Nearest has a value to dereference.
  const std::uint32_t kept = index.Nearest({52.5, 13.4})->place;
  EXPECT_EQ(index.Name(kept), "kept");
  EXPECT_EQ(index.RegionName(kept), "Berlin");
  EXPECT_EQ(index.CountryCode(kept), "DE");
  EXPECT_EQ(index.CountryName(kept), "Germany");
  EXPECT_EQ(index.RegionName(index.Nearest({52.4, 13.0})->place), "") << "no region named";
}

TEST(PlaceIndex, FileReadsBackToTheSameIndex) {
  PlaceTables tables = Scattered(500, 9);
  // Names with characters of several bytes, so that a length counted in characters would cut them
  // short.
  tables.places[0].name = "Zürich, \xE2\x80\x9Cquoted\xE2\x80\x9D";
  const PlaceIndex index = PlaceIndex::Build(tables);
  const std::vector<std::uint8_t> bytes = index.Serialize();
  const std::optional<PlaceIndex> loaded = PlaceIndex::Load(bytes);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Count(), index.Count());
  // Equal bytes cover all that is stored, also the places no probe below comes near.
  EXPECT_EQ(loaded->Serialize(), bytes);
  for (const GeoPosition probe : Probes(10)) {
    const auto a = index.Nearest(probe), b = loaded->Nearest(probe);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->place, b->place);
    EXPECT_EQ(index.Name(a->place), loaded->Name(b->place));
    EXPECT_EQ(index.RegionName(a->place), loaded->RegionName(b->place));
    EXPECT_EQ(index.CountryCode(a->place), loaded->CountryCode(b->place));
  }
  EXPECT_LT(loaded->MemoryBytes(), bytes.size() + 4096) << "memory holds what the file holds";
}

TEST(PlaceIndex, DamagedFileIsRefusedWhole) {
  PlaceTables tables = Scattered(20, 11);
  const std::vector<std::uint8_t> bytes = PlaceIndex::Build(tables).Serialize();
  // Each shorter length is tried, from the empty file to one byte missing, so a cut inside any
  // table or name is met.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(PlaceIndex::Load(std::span(bytes).first(size))) << "cut to " << size;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(PlaceIndex::Load(longer)) << "a byte past the end";
  // Damages a fresh copy each time, so one fault never hides behind another, and returns true if
  // the file still loads.
  const auto flipped = [&](std::size_t at, std::uint8_t mask) {
    std::vector<std::uint8_t> damaged = bytes;
    damaged[at] ^= mask;
    return PlaceIndex::Load(damaged).has_value();
  };
  EXPECT_FALSE(flipped(0, 0x01)) << "magic";
  // Four counts of four bytes each, at 8, 12, 16 and 20; the flipped bit puts one of them at odds
  // with the file's length or contents.
  for (std::size_t count = 8; count < 24; count += 4) EXPECT_FALSE(flipped(count, 0x01)) << "count at " << count;
  constexpr std::size_t kFirstPlace = 24;
  // Byte 3 of a little-endian float holds the upper exponent bits. Flipping 0x40 there turns 0.5
  // into 2 to the power 127.
  EXPECT_FALSE(flipped(kFirstPlace + 3, 0x40)) << "a point off the sphere";
  EXPECT_FALSE(flipped(kFirstPlace + 19, 0x80)) << "a name past the names";
  // With two countries the masks must reach past both: 0 becomes 5 and 1 becomes 4. A mask of 0x01
  // would only swap one valid country for the other. The region's mask below does the same, giving
  // 7 and 6.
  EXPECT_FALSE(flipped(kFirstPlace + 20, 0x05)) << "a country past the countries";
  EXPECT_FALSE(flipped(kFirstPlace + 22, 0x07)) << "a region past the regions";
  // The last name's closing zero becomes the letter A, so that name would run on past the end of
  // the file.
  EXPECT_FALSE(flipped(bytes.size() - 1, 0x41)) << "names not closed";
}

}  // namespace
}  // namespace dalvane::core
