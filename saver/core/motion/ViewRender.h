// Drawing a view of a photo scaled onto a place of a frame, bilinear, with
// an opacity for a crossfade: the software path every screen can take.
#pragma once

#include "effects/Geometry.h"
#include "saver/core/motion/PanZoom.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {

// The fully opaque end of an opacity.
inline constexpr int kOpaqueAlpha = 256;

// Scales `view` of `photo` onto `place` of `frame` (only what lies inside
// `clip` and the frame is written), laid over what is there with `alpha`
// of kOpaqueAlpha (kOpaqueAlpha: replaces it).
void DrawView(const Image& photo, const ViewRect& view, Image& frame, const fx::Rect& place, const fx::Rect& clip,
              int alpha = kOpaqueAlpha);

}  // namespace dalvane::core
