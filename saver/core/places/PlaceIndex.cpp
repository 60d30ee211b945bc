// The file is the index's arrays one after another, little-endian whatever
// the machine: a header with the counts, the places, the regions, the
// countries and the names.
#include "saver/core/places/PlaceIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace dalvane::core {
namespace {

// Packs places into a k-d tree held flat in one array, searches it, and turns it into bytes and
// back. Build converts positions to unit vectors, gathers the names in one text buffer and lets
// Arrange order the nodes. The searches recompute the same middles and axes over the same ranges,
// so the order of the array is the tree and no child links exist. They compare squared chords and
// convert only what they report to kilometres. Serialize and Load must agree field by field, and
// Load returns an index only after Valid accepts it.
constexpr char kMagic[8] = {'D', 'L', 'V', 'P', 'L', 'A', 'C', '1'};
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 * 4;
// Sizes as written to the file, so they follow Serialize rather than sizeof: a node is three
// floats, two 32-bit and two 16-bit values, 12 + 8 + 4 = 24. Change them together with Serialize
// and Load, whose length check depends on them.
constexpr std::size_t kNodeBytes = 24;
constexpr std::size_t kRegionBytes = 4;
constexpr std::size_t kCountryBytes = 6;
// Far beyond any gazetteer a saver would ship (GeoNames' largest export has
// about 13 million places), so a damaged count is refused before allocating.
constexpr std::uint32_t kMaxPlaces = 16'000'000;
constexpr std::uint32_t kMaxTextBytes = 512u * 1024 * 1024;

// Takes degrees. The z axis runs through the poles, and latitude 0, longitude 90 gives about (0,
// 1, 0).
void UnitVector(GeoPosition position, double (&point)[3]) {
  const double latitude = position.latitude * std::numbers::pi / 180;
  const double longitude = position.longitude * std::numbers::pi / 180;
  point[0] = std::cos(latitude) * std::cos(longitude);
  point[1] = std::cos(latitude) * std::sin(longitude);
  point[2] = std::sin(latitude);
}

class Writer {
 public:
  void U16(std::uint16_t value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  }
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// Reads what Writer wrote; the caller has checked the sizes.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::uint16_t U16() {
    const std::uint16_t value = static_cast<std::uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
    m_at += 2;
    return value;
  }
  std::uint32_t U32() {
    // The low half is read in a statement of its own: each U16 call moves m_at, and two calls
    // within one expression could run in either order.
    const std::uint32_t low = U16();
    return low | std::uint32_t{U16()} << 16;
  }
  // A view into the caller's bytes, not a copy, so it must not outlive them.
  std::span<const std::uint8_t> Bytes(std::size_t size) {
    const std::span<const std::uint8_t> bytes = m_bytes.subspan(m_at, size);
    m_at += size;
    return bytes;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

// A chord c spans the angle 2 asin(c / 2). Rounding can push c / 2 just past 1, where asin gives
// NaN, hence the cap. The widest chord, 2, gives pi times the radius, half way round the earth.
double ChordToKilometres(double chord) { return 2 * kEarthRadiusKm * std::asin(std::min(1.0, chord / 2)); }

double KilometresToChord(double kilometres) {
  // The angle is capped at pi because the sine falls again beyond it, and a larger radius would
  // then give a shorter chord.
  return 2 * std::sin(std::min(kilometres / kEarthRadiusKm, std::numbers::pi) / 2);
}

PlaceIndex PlaceIndex::Build(const PlaceTables& tables) {
  PlaceIndex index;
  const auto addText = [&](std::string_view text) {
    // Taken before appending, so it points at the name's first byte. Equal names are stored again
    // each time.
    const auto offset = static_cast<std::uint32_t>(index.m_text.size());
    // A NUL inside a name would cut it short when read back.
    index.m_text.append(text.substr(0, text.find('\0')));
    index.m_text.push_back('\0');
    return offset;
  };
  for (const PlaceTables::Country& country : tables.countries) {
    // Spaces fill a code shorter than two characters, and a longer one is cut, so "D" becomes "D
    // ".
    CountryEntry entry{{' ', ' '}, addText(country.name)};
    std::copy_n(country.code.begin(), std::min<std::size_t>(2, country.code.size()), entry.code);
    index.m_countries.push_back(entry);
  }
  for (const std::string& region : tables.regions) index.m_regions.push_back(addText(region));
  for (const PlaceTables::Place& place : tables.places) {
    // Both checks come before addText, so a place left out leaves no name behind in the text. They
    // need the countries and regions to be in the index already.
    if (place.country >= index.m_countries.size()) continue;
    if (place.region != kNoRegion && place.region >= index.m_regions.size()) continue;
    double point[3];
    UnitVector(place.position, point);
    index.m_places.push_back(Node{static_cast<float>(point[0]), static_cast<float>(point[1]),
                                  static_cast<float>(point[2]), place.population, addText(place.name), place.country,
                                  place.region});
  }
  // This reorders the nodes, so a place's number is its position after this step, not its position
  // in the tables.
  index.Arrange(0, index.m_places.size(), 0);
  index.m_places.shrink_to_fit();
  index.m_text.shrink_to_fit();
  return index;
}

// Each range's middle element splits it on one axis, the axes taken in
// turn: what lies before it is no greater on that axis, what follows no less.
void PlaceIndex::Arrange(std::size_t begin, std::size_t end, int axis) {
  if (end - begin < 2) return;
  // Seven nodes split at 3, leaving [0, 3) and [4, 7). NearestIn and WithinIn must use this same
  // formula and start on axis 0, or they would walk a different tree.
  const std::size_t middle = begin + (end - begin) / 2;
  const auto on = [axis](const Node& node) { return axis == 0 ? node.x : axis == 1 ? node.y : node.z; };
  std::nth_element(m_places.begin() + static_cast<std::ptrdiff_t>(begin),
                   m_places.begin() + static_cast<std::ptrdiff_t>(middle),
                   m_places.begin() + static_cast<std::ptrdiff_t>(end),
                   [&](const Node& a, const Node& b) { return on(a) < on(b); });
  Arrange(begin, middle, (axis + 1) % 3);
  Arrange(middle + 1, end, (axis + 1) % 3);
}

namespace {

double ChordSquared(float x, float y, float z, const double (&point)[3]) {
  // The floats widen to double before the subtraction. Leaving out the root keeps the order of
  // distances and saves work at each node.
  const double dx = x - point[0], dy = y - point[1], dz = z - point[2];
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void PlaceIndex::NearestIn(std::size_t begin, std::size_t end, int axis, const double (&point)[3],
                           std::uint32_t& best, double& bestSquared) const {
  if (begin >= end) return;
  const std::size_t middle = begin + (end - begin) / 2;
  const Node& node = m_places[middle];
  const double squared = ChordSquared(node.x, node.y, node.z, point);
  // best and bestSquared are shared by the whole recursion, so a hit in one branch narrows the
  // search in the others. On a tie the place met first stays.
  if (squared < bestSquared) {
    bestSquared = squared;
    best = static_cast<std::uint32_t>(middle);
  }
  // Signed distance from the point to the node's splitting plane; negative means the point lies on
  // the lower side.
  const double across = point[axis] - (axis == 0 ? node.x : axis == 1 ? node.y : node.z);
  const int next = (axis + 1) % 3;
  // The side the point lies on first; the other only if it may hold a nearer place.
  if (across < 0) {
    NearestIn(begin, middle, next, point, best, bestSquared);
    // Tested after the first side has been searched, when bestSquared may have shrunk. With across
    // at -0.3, everything beyond the plane is at least 0.3 away, so a bestSquared of 0.04 rules
    // that side out, as 0.09 is not less.
    if (across * across < bestSquared) NearestIn(middle + 1, end, next, point, best, bestSquared);
  } else {
    NearestIn(middle + 1, end, next, point, best, bestSquared);
    if (across * across < bestSquared) NearestIn(begin, middle, next, point, best, bestSquared);
  }
}

std::optional<PlaceIndex::Found> PlaceIndex::Nearest(GeoPosition position) const {
  if (m_places.empty()) return std::nullopt;
  double point[3];
  UnitVector(position, point);
  std::uint32_t best = 0;
  double bestSquared = 5;  // more than the widest chord squared, 4
  NearestIn(0, m_places.size(), 0, point, best, bestSquared);
  return Found{best, ChordToKilometres(std::sqrt(bestSquared))};
}

void PlaceIndex::WithinIn(std::size_t begin, std::size_t end, int axis, const double (&point)[3], double chord,
                          const std::function<void(std::uint32_t, double)>& visit) const {
  if (begin >= end) return;
  const std::size_t middle = begin + (end - begin) / 2;
  const Node& node = m_places[middle];
  const double squared = ChordSquared(node.x, node.y, node.z, point);
  // The limit is inclusive. The node is reported before either of its halves, which is why the
  // visits follow no order of distance.
  if (squared <= chord * chord) visit(static_cast<std::uint32_t>(middle), squared);
  const double across = point[axis] - (axis == 0 ? node.x : axis == 1 ? node.y : node.z);
  const int next = (axis + 1) % 3;
  // Both halves may qualify. With a chord of 0.1, an across of 0.05 searches both, while 0.3
  // searches only the upper one, since the lower half is at least 0.3 away.
  if (across <= chord) WithinIn(begin, middle, next, point, chord, visit);
  if (-across <= chord) WithinIn(middle + 1, end, next, point, chord, visit);
}

void PlaceIndex::ForEachWithin(GeoPosition position, double kilometres,
                               const std::function<void(const Found&)>& visit) const {
  double point[3];
  UnitVector(position, point);
  // The radius becomes a chord once, here, so the recursion needs no trigonometry until a place is
  // reported.
  WithinIn(0, m_places.size(), 0, point, KilometresToChord(kilometres), [&](std::uint32_t place, double squared) {
    visit(Found{place, ChordToKilometres(std::sqrt(squared))});
  });
}

std::string_view PlaceIndex::RegionName(std::uint32_t place) const {
  // The place must be below Count(). kNoRegion is a marker, not a position in m_regions, so it is
  // tested before the lookup.
  const std::uint16_t region = m_places[place].region;
  return region == kNoRegion ? std::string_view() : Text(m_regions[region]);
}

std::string_view PlaceIndex::CountryCode(std::uint32_t place) const {
  // The length is given because the two characters have no closing NUL. The view points into the
  // index and lasts no longer than it does.
  return std::string_view(m_countries[m_places[place].country].code, 2);
}

std::string_view PlaceIndex::CountryName(std::uint32_t place) const {
  return Text(m_countries[m_places[place].country].name);
}

std::size_t PlaceIndex::MemoryBytes() const {
  return sizeof *this + m_places.capacity() * sizeof(Node) + m_regions.capacity() * sizeof(std::uint32_t) +
         m_countries.capacity() * sizeof(CountryEntry) + m_text.capacity();
}

std::vector<std::uint8_t> PlaceIndex::Serialize() const {
  Writer out;
  out.Bytes(kMagic, sizeof kMagic);
  out.U32(static_cast<std::uint32_t>(m_places.size()));
  out.U32(static_cast<std::uint32_t>(m_regions.size()));
  out.U32(static_cast<std::uint32_t>(m_countries.size()));
  out.U32(static_cast<std::uint32_t>(m_text.size()));
  for (const Node& node : m_places) {
    // The float's bits are written unchanged, so a loaded point equals the saved one exactly and
    // the tree's order still holds.
    for (const float coordinate : {node.x, node.y, node.z}) out.U32(std::bit_cast<std::uint32_t>(coordinate));
    out.U32(node.population);
    out.U32(node.name);
    out.U16(node.country);
    out.U16(node.region);
  }
  for (const std::uint32_t region : m_regions) out.U32(region);
  for (const CountryEntry& country : m_countries) {
    out.Bytes(country.code, 2);
    out.U32(country.name);
  }
  out.Bytes(m_text.data(), m_text.size());
  return out.Take();
}

std::optional<PlaceIndex> PlaceIndex::Load(std::span<const std::uint8_t> bytes) {
  // The length is tested first, so that the comparison and the four counts below stay within the
  // bytes.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  Reader in(bytes.subspan(sizeof kMagic));
  const std::uint32_t places = in.U32(), regions = in.U32(), countries = in.U32(), text = in.U32();
  // Regions may number up to 0xFFFF, which makes 0xFFFE the highest position and keeps kNoRegion
  // free as the marker.
  if (places > kMaxPlaces || regions > kNoRegion || countries > 0xFFFF || text > kMaxTextBytes) return std::nullopt;
  const std::uint64_t expected = kHeaderBytes + std::uint64_t{places} * kNodeBytes +
                                 std::uint64_t{regions} * kRegionBytes + std::uint64_t{countries} * kCountryBytes + text;
  // The exact match lets Reader go without checks of its own, and it refuses trailing bytes as
  // well as missing ones. Two places, one region, one country and 10 bytes of text need 24 + 48 +
  // 4 + 6 + 10 = 92.
  if (bytes.size() != expected) return std::nullopt;
  PlaceIndex index;
  index.m_places.resize(places);
  for (Node& node : index.m_places) {
    node.x = std::bit_cast<float>(in.U32());
    node.y = std::bit_cast<float>(in.U32());
    node.z = std::bit_cast<float>(in.U32());
    node.population = in.U32();
    node.name = in.U32();
    node.country = in.U16();
    node.region = in.U16();
  }
  index.m_regions.resize(regions);
  for (std::uint32_t& region : index.m_regions) region = in.U32();
  index.m_countries.resize(countries);
  for (CountryEntry& country : index.m_countries) {
    const std::span<const std::uint8_t> code = in.Bytes(2);
    country.code[0] = static_cast<char>(code[0]);
    country.code[1] = static_cast<char>(code[1]);
    country.name = in.U32();
  }
  const std::span<const std::uint8_t> names = in.Bytes(text);
  index.m_text.assign(names.begin(), names.end());
  if (!index.Valid()) return std::nullopt;
  return index;
}

// Every reference lands inside the index, and every point is on the sphere:
// a damaged file is refused whole rather than read wrongly in part.
bool PlaceIndex::Valid() const {
  // Empty text passes here, but then no offset passes textOk, so only an index without any entries
  // gets through with it.
  if (!m_text.empty() && m_text.back() != '\0') return false;
  const auto textOk = [&](std::uint32_t offset) { return offset < m_text.size(); };
  for (const std::uint32_t region : m_regions) {
    if (!textOk(region)) return false;
  }
  for (const CountryEntry& country : m_countries) {
    if (!textOk(country.name)) return false;
  }
  for (const Node& node : m_places) {
    if (!textOk(node.name) || node.country >= m_countries.size()) return false;
    if (node.region != kNoRegion && node.region >= m_regions.size()) return false;
    const double length = double{node.x} * node.x + double{node.y} * node.y + double{node.z} * node.z;
    // This is the squared length, with room for single-precision rounding. The condition is
    // negated so that NaN, which fails both comparisons, is refused too.
    if (!(length > 0.999 && length < 1.001)) return false;
  }
  return true;
}

}  // namespace dalvane::core
