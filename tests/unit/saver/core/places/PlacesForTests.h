// The places the program reads on this platform, for tests: GeoNames'
// files where Debian puts them on Linux, the index the build made from
// them on Windows. CMake picks the file.
#pragma once

#include <optional>
#include <string>

#include "saver/core/places/PlaceIndex.h"

namespace dalvane::test {

std::optional<core::PlaceIndex> PlacesForTests();
// Where they are read from, for a failure's message.
std::string PlacesForTestsSource();

}  // namespace dalvane::test
