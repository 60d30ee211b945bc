/*
 * Spreads drawing in frame coordinates over the outputs it touches. Fill and CopyRect both go
 * through DrawOn, which cuts the area to the canvas and the clip, asks each output for a view of
 * its part, and reports that part as drawn afterwards.
 */
#include "saver/wayland/WaylandCanvas.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace dalvane::wayland {
fx::Rect FrameView::ClipRect() const {
  return m_frame == nullptr ? fx::Rect{} : fx::Rect{0, 0, m_frame->width, m_frame->height};
}

fx::Rect OutputsCanvas::Limit(const fx::Rect& area) const {
  const fx::Rect inside = fx::Intersection(area, ClipRect());
  return m_clip ? fx::Intersection(inside, *m_clip) : inside;
}

void OutputsCanvas::DrawOn(const fx::Rect& area, const std::function<void(const PixelView&)>& draw) {
  const fx::Rect limited = Limit(area);
  if (limited.Empty()) return;
  for (OutputSurface* output : m_outputs) {
    const fx::Rect part = fx::Intersection(limited, output->Area());
    if (part.Empty()) continue;
    const std::optional<PixelView> view = output->Drawing(part);
    // An output that gives no view is passed over and not marked as drawn.
    if (!view) continue;
    draw(*view);
    output->Drawn(part);
  }
}

void OutputsCanvas::Fill(const fx::Rect& area, std::uint32_t colour) {
  DrawOn(area, [colour](const PixelView& view) {
    for (int y = view.clip.top; y < view.clip.bottom; ++y) {
      std::fill(view.At(view.clip.left, y), view.At(view.clip.right, y), colour);
    }
  });
}

void OutputsCanvas::CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) {
  // A type check rather than dynamic_cast: this runs once per block.
  if (typeid(source) != typeid(FrameView)) return;
  const core::Image* frame = static_cast<const FrameView&>(source).Frame();
  if (frame == nullptr || dst.Empty() || srcRect.Empty()) return;
  const bool sameSize = dst.Width() == srcRect.Width() && dst.Height() == srcRect.Height();
  // What of the destination has a source pixel inside the frame.
  fx::Rect reach = dst;
  if (sameSize) {
    const int dx = srcRect.left - dst.left, dy = srcRect.top - dst.top;
    // A destination x reads source x + dx, which must lie in 0 to width, so x runs from -dx to
    // width - dx. With dst.left 100, srcRect.left 0 and a frame 1920 wide, dx is -100 and the
    // reach ends at 2020 at most. The memcpy below has no check of its own and relies on this.
    reach = fx::Intersection(dst, {-dx, -dy, frame->width - dx, frame->height - dy});
  }
  DrawOn(reach, [&](const PixelView& view) {
    const fx::Rect& r = view.clip;
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* to = view.At(r.left, y);
      if (sameSize) {
        const core::Pixel* from = frame->Row(y + srcRect.top - dst.top) + (r.left + srcRect.left - dst.left);
        std::memcpy(to, from, static_cast<std::size_t>(r.Width()) * sizeof(std::uint32_t));
        continue;
      }
      // Counted from dst rather than from the clip, so a band across two outputs is scaled as one.
      // Two source rows over four give 0, 0, 1, 1; the 64-bit product cannot overflow. Pixels
      // whose source falls outside the frame stay as they are.
      const int sy = srcRect.top + static_cast<int>(std::int64_t{y - dst.top} * srcRect.Height() / dst.Height());
      if (sy < 0 || sy >= frame->height) continue;
      for (int x = r.left; x < r.right; ++x) {
        const int sx = srcRect.left + static_cast<int>(std::int64_t{x - dst.left} * srcRect.Width() / dst.Width());
        if (sx >= 0 && sx < frame->width) to[x - r.left] = frame->At(sx, sy);
      }
    }
  });
}

}  // namespace dalvane::wayland
