/*
 * Loads a ready-made index from a path compiled in; an unreadable file and a refused one both give
 * nullopt.
 */
#include "PlacesForTests.h"

#include "common/ReadFile.h"

namespace dalvane::test {

std::optional<core::PlaceIndex> PlacesForTests() {
  const common::FileBytes file = common::ReadWholeFile(DALVANE_PLACES_INDEX, {1, 64 * 1024 * 1024});
  if (!file) return std::nullopt;
  return core::PlaceIndex::Load(file.bytes);
}

std::string PlacesForTestsSource() { return DALVANE_PLACES_INDEX; }

}  // namespace dalvane::test
