// The bars beside a fitted photo filled with a blurred, darkened copy of the
// photo covering the whole target, as photo frames do instead of black. The
// copy is made small (kBlurReduction times smaller), blurred there and
// scaled up into the bars: the blur hides the enlarging, and the small copy
// costs a few milliseconds where a blur of the whole target would cost tens.
#pragma once

#include "effects/Geometry.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {

// How many times smaller than its target the blurred copy is made.
inline constexpr int kBlurReduction = 8;
// The copy's brightness, of 256: dark enough that the photo stands out.
inline constexpr int kBlurBrightness = 150;

// A small copy of the middle of `photo` as a target of this size would
// show it filled (the photo's shape kept, its overhang cut), blurred and
// darkened. Its size is the target's over kBlurReduction, rounded up.
Image SmallBlurredCopy(const Image& photo, fx::Size target);

// Fills `target` of the frame, except `photoPlace` (where the photo
// stands) and anything outside `clip`, with `small` (SmallBlurredCopy's
// copy for this target) scaled up to cover the target.
void DrawBlurredBars(const Image& small, Image& frame, const fx::Rect& target, const fx::Rect& photoPlace,
                     const fx::Rect& clip);

}  // namespace dalvane::core
