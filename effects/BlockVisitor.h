// What a pattern may do: visit blocks, and for the few patterns that need
// them, take bands, copy a band or draw a random number.
#pragma once

#include <cstdint>

#include "effects/Canvas.h"
#include "effects/Grid.h"

namespace dalvane::fx {

// The side of a pattern run: the engine's BlockCopier, or a recorder in tests.
class PatternSink {
 public:
  virtual ~PatternSink() = default;
  // Called only for blocks inside the grid.
  virtual void CopyBlock(int c, int r) = 0;
  // A paced step that gives block row n across the grid; copies nothing.
  virtual Rect BandRect(int n) = 0;
  // Copies srcBand of the source onto dstBand of the target.
  virtual void CopyBand(const Rect& dstBand, const Rect& srcBand) = 0;
  // A uniform integer in 0..n-1.
  virtual std::uint32_t RandomBelow(std::uint32_t n) = 0;
};

// Hands a pattern's steps to the sink. The one place where steps outside the
// grid are dropped, before any polling or pacing, so patterns need no guards.
class BlockVisitor {
 public:
  BlockVisitor(const Grid& grid, PatternSink& sink) : m_grid(grid), m_sink(sink) {}

  void operator()(int c, int r) const {
    if (m_grid.Contains(c, r)) m_sink.CopyBlock(c, r);
  }
  Rect BandRect(int n) const { return m_sink.BandRect(n); }
  void CopyBand(const Rect& dstBand, const Rect& srcBand) const { m_sink.CopyBand(dstBand, srcBand); }
  std::uint32_t RandomBelow(std::uint32_t n) const { return m_sink.RandomBelow(n); }

 private:
  const Grid& m_grid;
  PatternSink& m_sink;
};

// Copy column c top to bottom / row r left to right.
inline void CopyColumn(const Grid& g, const BlockVisitor& visit, int c) {
  for (int r = 1; r <= g.rows; ++r) visit(c, r);
}
inline void CopyRow(const Grid& g, const BlockVisitor& visit, int r) {
  for (int c = 1; c <= g.cols; ++c) visit(c, r);
}

}  // namespace dalvane::fx
