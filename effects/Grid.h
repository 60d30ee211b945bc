// The block grid laid over the source picture, and the rounded fractions the
// patterns use to split it.
#pragma once

#include <cstdint>

#include "effects/Canvas.h"

namespace dalvane::fx {

// Counts and coordinates are plain ints: a 3840-pixel screen with 8-pixel
// blocks already needs 481 columns, so nothing here is cut to 8 bits.
struct Grid {
  int blockSize = 1;
  // One more than the clip size: a picture whose width is a multiple of the
  // block size gets an extra one-pixel column just outside it (and a row).
  int gridWidth = 1;
  int gridHeight = 1;
  int cols = 1;
  int rows = 1;

  constexpr bool Contains(int c, int r) const { return c >= 1 && c <= cols && r >= 1 && r <= rows; }

  // Block (c, r), both counted from 1; the last column and row may be narrower.
  Rect BlockRect(int c, int r) const;
  // Block row n across the whole grid width, the extra pixel column included.
  Rect BandRect(int n) const;
};

// blockSize must be at least 1. An empty clip still yields one 1x1 block.
Grid MakeGrid(const Rect& clip, int blockSize);

// n x 0.5, n x 0.25 and n x 1/3 rounded to the nearest integer, a tie going
// to the even neighbour. The third is taken a hair above 1/3, so it never ties.
constexpr int Half(int n) {
  const int whole = n / 2;
  return (n % 2 == 1 && whole % 2 == 1) ? whole + 1 : whole;
}
constexpr int Quarter(int n) {
  const int whole = n / 4;
  switch (n % 4) {
    case 2: return whole % 2 == 1 ? whole + 1 : whole;
    case 3: return whole + 1;
    default: return whole;
  }
}
constexpr int Third(int n) { return (n + 1) / 3; }

}  // namespace dalvane::fx
