// The show's two drawing surfaces on Wayland: the frame, read where the core
// composed it, and the outputs' buffers the transitions copy onto, seen
// together as one canvas of the frame's size.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "effects/Canvas.h"
#include "saver/core/pictures/Image.h"
#include "saver/wayland/OutputSurface.h"

namespace dalvane::wayland {

// The frame as the core composed it. The core uploads after every change and
// keeps the frame until the show closes, so reading it in place spares a
// second copy of a screen-sized picture (the X front end's lives in the server).
class FrameView final : public fx::Canvas {
 public:
  void Show(const core::Image* frame) { m_frame = frame; }
  const core::Image* Frame() const { return m_frame; }
  fx::Rect ClipRect() const override;
  // The frame is only ever read.
  void CopyRect(const fx::Rect&, const fx::Canvas&, const fx::Rect&) override {}

 private:
  const core::Image* m_frame = nullptr;
};

class OutputsCanvas final : public fx::Canvas {
 public:
  void SetSize(fx::Size size) { m_size = size; }
  void SetOutputs(std::vector<OutputSurface*> outputs) { m_outputs = std::move(outputs); }
  void SetClip(std::optional<fx::Rect> clip) { m_clip = clip; }

  fx::Rect ClipRect() const override { return {0, 0, m_size.width, m_size.height}; }
  // Reads only from the frame view: equal rectangles row by row, a stretched
  // band by the nearest pixel.
  void CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) override;
  void Fill(const fx::Rect& area, std::uint32_t colour);
  // Lets `draw` draw into every output the area meets, held to the area and
  // the clip; the area counts as drawn.
  void DrawOn(const fx::Rect& area, const std::function<void(const PixelView&)>& draw);

 private:
  fx::Rect Limit(const fx::Rect& area) const;

  fx::Size m_size;
  std::vector<OutputSurface*> m_outputs;
  std::optional<fx::Rect> m_clip;
};

}  // namespace dalvane::wayland
