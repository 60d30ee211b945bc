// Reading an arbitrary places index file: no crash, and whatever is read
// answers every question inside its own arrays.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "saver/core/places/PlaceName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dalvane::core;
  const std::optional<PlaceIndex> index = PlaceIndex::Load(std::span(data, size));
  if (!index) return 0;
  for (const GeoPosition at : {GeoPosition{0, 0}, GeoPosition{47.59, 7.62}, GeoPosition{-90, 180}}) {
    if (const std::optional<NamedPlace> named = NamePlace(*index, at)) {
      if (PlaceText(*named, nullptr).empty() && !named->countryName.empty()) std::abort();
    }
  }
  // What was read writes back as the same bytes.
  const std::vector<std::uint8_t> written = index->Serialize();
  if (written.size() != size || !std::equal(written.begin(), written.end(), data)) std::abort();
  return 0;
}
