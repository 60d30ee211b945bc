// The views of moving photos drawn by pixman on Linux: the same rule as the
// portable renderer (pixel centres onto pixel centres, bilinear, the photo's
// edge pixels held beyond it, an opacity), with its vector code, about four
// times as fast at 1080p.
#pragma once

#include "effects/Geometry.h"
#include "saver/core/motion/PanZoom.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::posix {

void DrawViewWithPixman(const core::Image& photo, const core::ViewRect& view, core::Image& frame,
                        const fx::Rect& place, const fx::Rect& clip, int alpha);

}  // namespace dalvane::posix
