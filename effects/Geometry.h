// Points, sizes and rectangles, and the rules on them, in one place: every
// intersection, union, emptiness or containment test in the program is one
// of these, never a private copy in the file that needed it.
#pragma once

#include <algorithm>

namespace dalvane::fx {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Left/Top inclusive, Right/Bottom exclusive, as on every platform we target.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  // No pixel inside: no width, no height, or turned inside out.
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr Size SizeOf(const Rect& r) { return {r.Width(), r.Height()}; }

// The rectangle moved by (dx, dy).
constexpr Rect Moved(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// What both cover; Empty() when they do not meet.
constexpr Rect Intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Whether the two share a pixel.
constexpr bool Meet(const Rect& a, const Rect& b) { return !Intersection(a, b).Empty(); }

// The smallest rectangle covering both. An empty one covers nothing, so it
// adds nothing to the other.
constexpr Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Every pixel of `inner` lies in `outer`; an empty `inner` has no pixel to
// lie anywhere, so it is in nothing.
constexpr bool Contains(const Rect& outer, const Rect& inner) {
  return !inner.Empty() && inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Whether the pixel at `p` lies in `r`.
constexpr bool Contains(const Rect& r, Point p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// The largest rectangle of `r` that `cover` leaves free: what lies left of,
// right of, above or below `cover` within `r`, the largest of the four (the
// first of them in that order where two are as large). `r` itself when the
// two do not meet; nothing (Empty()) when `cover` covers all of it.
constexpr Rect LargestPartOutside(const Rect& r, const Rect& cover) {
  if (!Meet(r, cover)) return r;
  const Rect parts[] = {{r.left, r.top, std::min(r.right, cover.left), r.bottom},
                        {std::max(r.left, cover.right), r.top, r.right, r.bottom},
                        {r.left, r.top, r.right, std::min(r.bottom, cover.top)},
                        {r.left, std::max(r.top, cover.bottom), r.right, r.bottom}};
  Rect best{};
  long long bestArea = 0;
  for (const Rect& part : parts) {
    const long long area = part.Empty() ? 0 : static_cast<long long>(part.Width()) * part.Height();
    if (area > bestArea) {
      best = part;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace dalvane::fx
