// A point on the earth as a photo's GPS entries give it, in degrees.
#pragma once

namespace dalvane::core {

struct GeoPosition {
  double latitude = 0;   // -90 (south) to 90 (north)
  double longitude = 0;  // -180 (west) to 180 (east)

  friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

// The mean radius: the distances places are named by need no better.
inline constexpr double kEarthRadiusKm = 6371.0088;

}  // namespace dalvane::core
