// Drawing surfaces on GDI: the frame as a 32-bit DIB section in a memory DC,
// and a window's own DC. Copies are BitBlt, or StretchBlt when the two
// rectangles differ in size.
#pragma once

#include <windows.h>

#include "effects/Canvas.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::win32 {

class GdiCanvas : public fx::Canvas {
 public:
  void CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) override;
  virtual HDC Dc() const = 0;
};

// The composed frame: a top-down 32-bit DIB whose rows are the core Image's
// pixels as they are (B, G, R, X in memory).
class DibFrame final : public GdiCanvas {
 public:
  DibFrame(int width, int height);
  ~DibFrame() override;
  DibFrame(const DibFrame&) = delete;
  DibFrame& operator=(const DibFrame&) = delete;

  // Copies an area of the image into the DIB; a size mismatch copies the common part.
  void Upload(const core::Image& image, const fx::Rect& area);
  fx::Rect ClipRect() const override { return {0, 0, m_width, m_height}; }
  HDC Dc() const override { return m_dc; }

 private:
  int m_width;
  int m_height;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  void* m_bits = nullptr;
};

// A window's surface. The DC is set from outside: the paint DC during
// WM_PAINT (clipped to what needs painting), the window's own DC otherwise.
class WindowCanvas final : public GdiCanvas {
 public:
  void Set(HDC dc, fx::Rect clip) {
    m_dc = dc;
    m_clip = clip;
  }
  fx::Rect ClipRect() const override { return m_clip; }
  HDC Dc() const override { return m_dc; }

 private:
  HDC m_dc = nullptr;
  fx::Rect m_clip;
};

}  // namespace dalvane::win32
