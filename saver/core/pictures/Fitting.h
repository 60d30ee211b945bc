// Where a picture lands in a target rectangle (a screen, or one monitor's
// part of it) under each of the three ways of fitting it.
#pragma once

#include "effects/Geometry.h"

namespace dalvane::core {

enum class FitMode {
  Fit,      // the whole picture, its shape kept, centred, black bars beside it
  Fill,     // the whole target, the picture's shape kept, centred, the overhang cut off
  Stretch,  // the picture rectangle of the program's own pictures, whatever the shape
};

// The rectangle the whole picture is scaled onto. For Fill it reaches
// beyond the target (the caller cuts it at the target's edges); for Fit it
// lies within it. Never narrower or lower than one pixel.
fx::Rect FitRect(fx::Size picture, const fx::Rect& target, FitMode mode);

}  // namespace dalvane::core
