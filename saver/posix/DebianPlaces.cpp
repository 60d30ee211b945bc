// Linux: the places of GeoNames' files where Debian's libtimezonemap-data
// puts them, read when the first caption needs a place.
#include "saver/core/library/CaptionSystem.h"
#include "saver/core/places/GeoNames.h"

#ifndef DALVANE_GEONAMES_DIR
#error "DALVANE_GEONAMES_DIR must be set by the build"
#endif

namespace dalvane::core {

std::optional<PlaceIndex> LoadSystemPlaces() { return ReadGeoNamesFolder(DALVANE_GEONAMES_DIR); }

}  // namespace dalvane::core
