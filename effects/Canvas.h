// A drawing surface the transition engine reads from or writes to.
#pragma once

#include "effects/Geometry.h"

namespace dalvane::fx {

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The area the canvas draws into; for a bitmap (0, 0, width, height).
  virtual Rect ClipRect() const = 0;

  // Copies srcRect of source into dst, scaling when the two differ in size.
  // Whatever lies outside either canvas is clipped away.
  virtual void CopyRect(const Rect& dst, const Canvas& source, const Rect& srcRect) = 0;
};

}  // namespace dalvane::fx
