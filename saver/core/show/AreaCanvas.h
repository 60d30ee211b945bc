// One area of a larger canvas seen as a canvas of its own, with its top-left
// corner at (0, 0): each monitor's transition runs on a grid of its own size,
// laid from its own corner, over the one frame and the one window they share.
#pragma once

#include "effects/Canvas.h"

namespace dalvane::core {

class AreaCanvas final : public fx::Canvas {
 public:
  AreaCanvas(fx::Canvas& whole, const fx::Rect& area) : m_whole(whole), m_area(area) {}

  fx::Rect ClipRect() const override { return {0, 0, m_area.Width(), m_area.Height()}; }

  // Both rectangles are moved to their areas; a source that is no area
  // canvas is read as it is. Nothing is cut here: the window is clipped to
  // the monitor while its transition runs, so a scaled copy keeps its scale.
  void CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) override {
    const auto* area = dynamic_cast<const AreaCanvas*>(&source);
    if (area == nullptr) {
      m_whole.CopyRect(fx::Moved(dst, m_area.left, m_area.top), source, srcRect);
    } else {
      m_whole.CopyRect(fx::Moved(dst, m_area.left, m_area.top), area->m_whole,
                       fx::Moved(srcRect, area->m_area.left, area->m_area.top));
    }
  }

 private:
  fx::Canvas& m_whole;
  fx::Rect m_area;
};

}  // namespace dalvane::core
