// GeoNames' gazetteer as its export files have it, and as Debian's
// libtimezonemap-data ships three of them: cities15000.txt (every place of
// at least 15,000 people, and every capital), admin1Codes.txt (the names of
// the first-level divisions) and countryInfo.txt. Each is UTF-8 text, one
// record a line, fields separated by tabs; countryInfo's comment lines
// start with '#'. A line that does not parse is passed over.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>

#include "saver/core/places/PlaceIndex.h"

namespace dalvane::core {

inline constexpr const char* kGeoNamesCities = "cities15000.txt";
inline constexpr const char* kGeoNamesRegions = "admin1Codes.txt";
inline constexpr const char* kGeoNamesCountries = "countryInfo.txt";

// The credit GeoNames' licence (CC BY 4.0) asks of a program that shows its
// names: the About box carries it on every platform.
inline constexpr const char* kGeoNamesCredit = "Place names: GeoNames (geonames.org), CC BY 4.0";

// Only the regions some place lies in are kept.
PlaceTables ReadGeoNames(std::istream& cities, std::istream& regions, std::istream& countries);

// The three files in `folder`; nothing when one cannot be opened.
std::optional<PlaceIndex> ReadGeoNamesFolder(const std::filesystem::path& folder);

}  // namespace dalvane::core
