#include "saver/core/places/PlaceName.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dalvane::core {
namespace {

// A place's distance as the choice weighs it. A place with no people
// counted weighs as one person.
double Weighed(const PlaceIndex& index, const PlaceIndex::Found& found) {
  return found.kilometres / std::cbrt(std::max<double>(1, index.Population(found.place)));
}

// Among the places of the nearest one's country within kNearPlaceKm.
PlaceIndex::Found Chosen(const PlaceIndex& index, GeoPosition position, const PlaceIndex::Found& nearest) {
  const std::uint16_t country = index.Country(nearest.place);
  PlaceIndex::Found best = nearest;
  double bestWeighed = Weighed(index, nearest);
  index.ForEachWithin(position, kNearPlaceKm, [&](const PlaceIndex::Found& found) {
    if (index.Country(found.place) != country) return;
    const double weighed = Weighed(index, found);
    // Ties go to the nearer place, then to the index's order, so the answer
    // does not depend on the order the search meets them.
    if (weighed < bestWeighed || (weighed == bestWeighed && (found.kilometres < best.kilometres ||
                                                             (found.kilometres == best.kilometres &&
                                                              found.place < best.place)))) {
      best = found;
      bestWeighed = weighed;
    }
  });
  return best;
}

}  // namespace

std::optional<NamedPlace> NamePlace(const PlaceIndex& index, GeoPosition position) {
  const std::optional<PlaceIndex::Found> nearest = index.Nearest(position);
  if (!nearest || !(nearest->kilometres <= kInCountryKm)) return std::nullopt;
  NamedPlace named;
  if (nearest->kilometres > kNearPlaceKm) {
    const bool inRegion = nearest->kilometres <= kInRegionKm && !index.RegionName(nearest->place).empty();
    named.reach = inRegion ? PlaceReach::Region : PlaceReach::Country;
    if (inRegion) named.region = index.RegionName(nearest->place);
  } else {
    const PlaceIndex::Found chosen = Chosen(index, position, *nearest);
    named.reach = chosen.kilometres <= kInPlaceKm ? PlaceReach::In : PlaceReach::Near;
    named.place = index.Name(chosen.place);
    named.region = index.RegionName(chosen.place);
  }
  named.countryCode = index.CountryCode(nearest->place);
  named.countryName = index.CountryName(nearest->place);
  return named;
}

std::string PlaceText(const NamedPlace& named, const CountryNamer& country) {
  // Repeats are judged on the data's own names: a country named in the
  // user's language may differ from the place named in the country's.
  std::vector<std::pair<std::string_view, std::string>> parts;
  const auto add = [&](std::string_view compared, std::string shown) {
    if (compared.empty()) return;
    if (!parts.empty() && (parts.back().first == compared || parts.back().second == shown)) return;
    parts.emplace_back(compared, std::move(shown));
  };
  add(named.place, named.place);
  add(named.region, named.region);
  const std::string countryShown = country ? country(named.countryCode, named.countryName) : named.countryName;
  add(named.countryName, countryShown.empty() ? named.countryName : countryShown);
  std::string text = named.reach == PlaceReach::Near ? "near " : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ", ";
    text += parts[i].second;
  }
  return text;
}

}  // namespace dalvane::core
