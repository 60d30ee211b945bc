/*
 * Hands a folder compiled in as a string literal to the GeoNames reader on each call.
 */
#include "PlacesForTests.h"

#include "saver/core/places/GeoNames.h"

namespace dalvane::test {

std::optional<core::PlaceIndex> PlacesForTests() { return core::ReadGeoNamesFolder(DALVANE_GEONAMES_DIR); }

std::string PlacesForTestsSource() { return DALVANE_GEONAMES_DIR " (libtimezonemap-data)"; }

}  // namespace dalvane::test
