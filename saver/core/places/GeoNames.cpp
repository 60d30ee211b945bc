/*
 * Turns three tab-separated tables into one PlaceTables in which places refer to countries and
 * regions by 16-bit index. The passes share one Reading: the country pass fills the country table
 * and its code lookup, the region pass only remembers names, and the city pass joins on both. A
 * region enters the table when an accepted city first names it. Countries and regions must
 * therefore be read before cities. A line that fails a check is skipped and the read goes on.
 */
#include "saver/core/places/GeoNames.h"

#include <array>
#include <charconv>
#include <fstream>
#include <string>
#include <unordered_map>

namespace dalvane::core {
namespace {

// The fields of cities15000.txt the index uses, counted from 0.
constexpr std::size_t kCityName = 1, kCityLatitude = 4, kCityLongitude = 5, kCityCountry = 8, kCityRegion = 10,
                      kCityPopulation = 14;
constexpr std::size_t kCityFieldsUsed = kCityPopulation + 1;
// countryInfo.txt: the ISO code and the English name.
constexpr std::size_t kCountryCode = 0, kCountryName = 4;

// The first `N` tab-separated fields of a line; false when it has fewer.
template <std::size_t N>
bool SplitFields(std::string_view line, std::array<std::string_view, N>& fields) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t tab = line.find('\t');
    fields[i] = line.substr(0, tab);
    // The line may end with field N but not sooner. With N = 2, a line holding just "DE.01" stops
    // at i = 0, where 1 is not 2, and fails; with a tab and a name after it, it stops at i = 1 and
    // passes.
    if (tab == std::string_view::npos) return i + 1 == N;
    line.remove_prefix(tab + 1);
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: for "12x" the parse ends before the x, so the result is
  // empty.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each line of the stream in turn, without its end.
template <class Visit>
void ForEachLine(std::istream& in, Visit visit) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The view points into a buffer the next line overwrites, so a visitor must copy whatever it
    // keeps.
    visit(std::string_view(line));
  }
}

struct Reading {
  PlaceTables tables;
  std::unordered_map<std::string, std::uint16_t> countryOf;  // "DE" -> its place in tables.countries
  std::unordered_map<std::string, std::string> regionNames;  // "DE.01" -> "Baden-Württemberg"
  std::unordered_map<std::string, std::uint16_t> regionOf;   // of the regions kept
};

void ReadCountries(std::istream& in, Reading& reading) {
  ForEachLine(in, [&](std::string_view line) {
    std::array<std::string_view, kCountryName + 1> fields;
    if (line.starts_with('#') || !SplitFields(line, fields)) return;
    const std::string_view code = fields[kCountryCode], name = Trimmed(fields[kCountryName]);
    if (code.size() != 2 || name.empty() || reading.tables.countries.size() >= kNoRegion) return;
    // The size before the push is the index the new country gets. A repeated code fails to insert,
    // so the first entry stands and lookup and table stay in step.
    if (reading.countryOf.emplace(code, reading.tables.countries.size()).second) {
      reading.tables.countries.push_back({std::string(code), std::string(name)});
    }
  });
}

void ReadRegions(std::istream& in, Reading& reading) {
  ForEachLine(in, [&](std::string_view line) {
    std::array<std::string_view, 2> fields;
    if (!SplitFields(line, fields)) return;
    const std::string_view name = Trimmed(fields[1]);
    if (!name.empty()) reading.regionNames.emplace(fields[0], name);
  });
}

// The region a place lies in, kept the first time a place names it.
std::uint16_t RegionFor(Reading& reading, std::string_view country, std::string_view region) {
  std::string key(country);
  key += '.';
  key += region;
  if (const auto kept = reading.regionOf.find(key); kept != reading.regionOf.end()) return kept->second;
  const auto named = reading.regionNames.find(key);
  // The size limit keeps every region index below kNoRegion, so none can be mistaken for that
  // marker. Regions already kept are still found above once the table is full.
  if (named == reading.regionNames.end() || reading.tables.regions.size() >= kNoRegion) return kNoRegion;
  const auto index = static_cast<std::uint16_t>(reading.tables.regions.size());
  reading.tables.regions.push_back(named->second);
  reading.regionOf.emplace(std::move(key), index);
  return index;
}

void ReadCities(std::istream& in, Reading& reading) {
  ForEachLine(in, [&](std::string_view line) {
    std::array<std::string_view, kCityFieldsUsed> fields;
    if (!SplitFields(line, fields)) return;
    const auto country = reading.countryOf.find(std::string(fields[kCityCountry]));
    const std::optional<double> latitude = Parse<double>(fields[kCityLatitude]);
    const std::optional<double> longitude = Parse<double>(fields[kCityLongitude]);
    if (country == reading.countryOf.end() || !latitude || !longitude || fields[kCityName].empty()) return;
    // Tested as "not inside the range" because from_chars accepts "nan", and NaN fails every
    // comparison, so it is dropped here too.
    if (!(*latitude >= -90 && *latitude <= 90 && *longitude >= -180 && *longitude <= 180)) return;
    PlaceTables::Place place;
    place.name = fields[kCityName];
    place.position = {*latitude, *longitude};
    // An unreadable population becomes 0 and the place stays, unlike an unreadable coordinate.
    place.population = Parse<std::uint32_t>(fields[kCityPopulation]).value_or(0);
    place.country = country->second;
    // Comes after the checks, so a rejected line never adds a region.
    place.region = RegionFor(reading, fields[kCityCountry], fields[kCityRegion]);
    reading.tables.places.push_back(std::move(place));
  });
}

}  // namespace

PlaceTables ReadGeoNames(std::istream& cities, std::istream& regions, std::istream& countries) {
  Reading reading;
  ReadCountries(countries, reading);
  ReadRegions(regions, reading);
  ReadCities(cities, reading);
  // A member of a local is not moved implicitly on return; without the move the tables would be
  // copied.
  return std::move(reading.tables);
}

std::optional<PlaceIndex> ReadGeoNamesFolder(const std::filesystem::path& folder) {
  std::ifstream cities(folder / kGeoNamesCities), regions(folder / kGeoNamesRegions),
      countries(folder / kGeoNamesCountries);
  if (!cities || !regions || !countries) return std::nullopt;
  return PlaceIndex::Build(ReadGeoNames(cities, regions, countries));
}

}  // namespace dalvane::core
