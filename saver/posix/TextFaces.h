// The fonts the show's text roles stand for on Linux, named as fontconfig
// takes them: the same families the X show has drawn with so far, so that
// each text keeps its size and place.
#pragma once

#include "saver/core/show/ScreenText.h"

namespace dalvane::posix {

struct FaceFamily {
  const char* family;
  bool bold;
};

// Notice: "Liberation Sans", which has Arial's metrics. The captions and the
// prompt: "sans", the family the toolkit's Helvetica resolves to.
FaceFamily FamilyOf(core::Face face);

}  // namespace dalvane::posix
