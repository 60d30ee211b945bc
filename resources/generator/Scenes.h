// The generated pictures. Each scene draws at any size, so the preview is the
// same scene as a list picture, only smaller.
#pragma once

#include "Raster.h"

namespace dalvane::resources {

Raster MountainLake(int width, int height);   // dawn over peaks mirrored in a lake
Raster SpringHills(int width, int height);    // rolling green hills, clouds, flowers, trees
Raster SilkPattern(int width, int height);    // interference colours behind a lattice of diamonds
Raster SeaSunset(int width, int height);      // low sun over the sea, a golden path, birds
Raster NightFireworks(int width, int height); // the closing picture: fireworks over a sleeping town

}  // namespace dalvane::resources
