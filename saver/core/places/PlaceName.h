// Where a photo was taken, in words: the place it was taken in or near, its
// region and its country, or only the region or the country when the photo
// lies far from any place the index knows, and nothing out at sea or in the
// wilderness.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "saver/core/places/GeoPosition.h"
#include "saver/core/places/PlaceIndex.h"

namespace dalvane::core {

// Up to this far from a place, the photo was taken in it...
inline constexpr double kInPlaceKm = 10;
// ...up to this far, near it...
inline constexpr double kNearPlaceKm = 50;
// ...up to this far from the nearest place, somewhere in its region, and up
// to this far in its country. Beyond that the nearest place says little of
// where the photo is: across a sea, or across a border from a place with
// none near it on this side.
inline constexpr double kInRegionKm = 100;
inline constexpr double kInCountryKm = 250;

enum class PlaceReach { In, Near, Region, Country };

struct NamedPlace {
  PlaceReach reach = PlaceReach::In;
  std::string place;   // empty for Region and Country
  std::string region;  // empty for Country, and where the data names none
  std::string countryCode;
  std::string countryName;  // in English

  friend bool operator==(const NamedPlace&, const NamedPlace&) = default;
};

// The place to name a position by. Of the places of the nearest place's
// country within kNearPlaceKm, the one whose distance divided by the cube
// root of its population is least: a town eight times as large counts as
// half as far, so a photo taken in a city's suburb names the city while a
// village's own photo keeps the village. Only the nearest place's country
// takes part: a photo taken in a small town on a border names that town's
// country, not the large city across the border.
std::optional<NamedPlace> NamePlace(const PlaceIndex& index, GeoPosition position);

// The country's name as the caption shows it, from its code and English name.
using CountryNamer = std::function<std::string(std::string_view code, std::string_view english)>;

// "place, region, country", "near place, region, country", "region, country"
// or "country". A part that repeats the one before it is left out (Berlin,
// Germany; Singapore).
std::string PlaceText(const NamedPlace& named, const CountryNamer& country);

}  // namespace dalvane::core
