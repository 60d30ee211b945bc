// A drawing surface the transition engine reads from or writes to.
#pragma once

namespace dalvane::fx {

// Left/Top inclusive, Right/Bottom exclusive, as on every platform we target.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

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
