# The places' sources, shared by the build and the host build a cross build
# makes of the index maker.
set(DALVANE_PLACES_SOURCES
  GeoNames.cpp
  PlaceIndex.cpp
  PlaceName.cpp
)
