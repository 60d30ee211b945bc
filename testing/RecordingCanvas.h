// A canvas that draws nothing and remembers every copy made onto it.
#pragma once

#include <vector>

#include "effects/Canvas.h"

namespace dalvane::fx {

struct CopyCall {
  Rect dst;
  Rect src;
  const Canvas* source;
};

class RecordingCanvas final : public Canvas {
 public:
  explicit RecordingCanvas(Rect clip) : m_clip(clip) {}

  Rect ClipRect() const override { return m_clip; }
  void CopyRect(const Rect& dst, const Canvas& source, const Rect& srcRect) override {
    m_copies.push_back(CopyCall{dst, srcRect, &source});
  }

  const std::vector<CopyCall>& Copies() const { return m_copies; }
  void Clear() { m_copies.clear(); }

 private:
  Rect m_clip;
  std::vector<CopyCall> m_copies;
};

}  // namespace dalvane::fx
