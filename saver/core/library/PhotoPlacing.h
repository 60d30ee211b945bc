// Where the photos of one library frame stand, and the size each is
// prepared at: one photo over the whole area, or on a landscape area two
// portraits side by side, each in its half. A photo that moves (pan and
// zoom) is prepared kMotionRoom times the size of its place, its own shape
// kept, so that every view of it the show draws only ever shrinks it; of
// what reaches past that, only as much as its pan can use is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/pictures/Fitting.h"
#include "saver/core/settings/LibrarySettings.h"

namespace dalvane::core {

// Taller than wide.
constexpr bool IsPortrait(fx::Size photo) { return photo.height > photo.width; }
// An area wider than high takes two portraits side by side.
constexpr bool TakesPairs(fx::Size area) { return area.width > area.height; }

// The targets of a frame of one photo (the whole area) or of two (its
// halves, equally wide; an odd width leaves the middle column between them).
std::vector<fx::Rect> PhotoTargets(fx::Size area, int photos);

// The target a photo of this shape is prepared for: a portrait that may be
// paired gets a half.
fx::Rect PreparedTarget(fx::Size upright, fx::Size area, bool pairPortraits);

struct PhotoPlacing {
  // Where the photo shows: fitted to the target and cut by it.
  fx::Rect place;
  // The prepared photo's size...
  fx::Size prepared;
  // ... and where the whole upright photo lies on it, scaled (past its
  // edges where the photo is cut).
  fx::Rect scaled;
  friend bool operator==(const PhotoPlacing&, const PhotoPlacing&) = default;
};

// A photo still, prepared at its place's size; moving, kMotionRoom times the
// size of its fitted rectangle, cut to what a view can reach: kMotionRoom
// times the place across the pan, and a pan's length more along it (the pan
// goes along the prepared photo's longer side, which the cut keeps longer).
PhotoPlacing PlacePhoto(fx::Size upright, const fx::Rect& target, FitMode fit, MotionMode motion);

// The most pixels a photo placed in a target within `area` is prepared at.
std::uint64_t MostPreparedPixels(fx::Size area, MotionMode motion);

}  // namespace dalvane::core
