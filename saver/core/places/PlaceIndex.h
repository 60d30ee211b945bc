// The populated places a photo's position is named by, in a compact form
// that finds the nearest quickly: a k-d tree over the places' points on the
// unit sphere, laid out in one array (the middle element of each range
// splits it), so a file holds it exactly as memory does and loading builds
// nothing. Distances along the surface follow from straight-line ones
// through the sphere, so neither the poles nor the antimeridian need a case
// of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "saver/core/places/GeoPosition.h"

namespace dalvane::core {

inline constexpr std::uint16_t kNoRegion = 0xFFFF;

// What an index is made of, as the data's files give it.
struct PlaceTables {
  struct Country {
    std::string code;  // ISO 3166-1 alpha-2, "DE"
    std::string name;  // in English
  };
  struct Place {
    std::string name;
    GeoPosition position;
    std::uint32_t population = 0;
    std::uint16_t country = 0;        // in `countries`
    std::uint16_t region = kNoRegion;  // in `regions`
  };
  std::vector<Country> countries;
  std::vector<std::string> regions;  // names of first-level divisions: states, provinces, Länder
  std::vector<Place> places;
};

class PlaceIndex {
 public:
  // Places whose country is missing from the tables, or whose region is,
  // are left out.
  static PlaceIndex Build(const PlaceTables& tables);
  // The bytes Serialize wrote; nothing for anything else, a damaged or
  // cut file included.
  static std::optional<PlaceIndex> Load(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Serialize() const;

  struct Found {
    std::uint32_t place;
    double kilometres;
  };
  // The nearest place of all; nothing in an empty index.
  std::optional<Found> Nearest(GeoPosition position) const;
  // Every place within `kilometres` of the position, in no particular order.
  void ForEachWithin(GeoPosition position, double kilometres, const std::function<void(const Found&)>& visit) const;

  std::size_t Count() const { return m_places.size(); }
  std::string_view Name(std::uint32_t place) const { return Text(m_places[place].name); }
  std::uint32_t Population(std::uint32_t place) const { return m_places[place].population; }
  std::uint16_t Country(std::uint32_t place) const { return m_places[place].country; }
  // Empty where the data names no region.
  std::string_view RegionName(std::uint32_t place) const;
  std::string_view CountryCode(std::uint32_t place) const;
  std::string_view CountryName(std::uint32_t place) const;

  // What the index holds in memory, its arrays' whole capacity.
  std::size_t MemoryBytes() const;

 private:
  // 24 bytes: the point in single precision (about half a metre on the
  // earth's surface, which no caption needs better).
  struct Node {
    float x, y, z;
    std::uint32_t population;
    std::uint32_t name;  // offset in m_text
    std::uint16_t country;
    std::uint16_t region;
  };
  struct CountryEntry {
    char code[2];
    std::uint32_t name;
  };

  std::string_view Text(std::uint32_t offset) const { return m_text.c_str() + offset; }
  void Arrange(std::size_t begin, std::size_t end, int axis);
  void NearestIn(std::size_t begin, std::size_t end, int axis, const double (&point)[3], std::uint32_t& best,
                 double& bestChord) const;
  void WithinIn(std::size_t begin, std::size_t end, int axis, const double (&point)[3], double chord,
                const std::function<void(std::uint32_t, double)>& visit) const;
  bool Valid() const;

  std::vector<Node> m_places;
  std::vector<std::uint32_t> m_regions;  // name offsets
  std::vector<CountryEntry> m_countries;
  std::string m_text;  // every name, each closed by a NUL
};

// The straight-line distance through the unit sphere between two points on
// it, and the distance along the earth's surface it stands for.
double ChordToKilometres(double chord);
double KilometresToChord(double kilometres);

}  // namespace dalvane::core
