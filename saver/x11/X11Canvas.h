// The show's two drawing surfaces on X: the frame, a server-side Pixmap the
// picture is uploaded into once, and the window the transitions copy onto.
#pragma once

// Our own headers come before Xlib's: X.h defines macros such as None and
// Below that would otherwise rewrite names in them.
#include "effects/Canvas.h"
#include "saver/core/pictures/Image.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

namespace dalvane::x11 {

// An X drawable seen as a canvas. CopyRect of equal rectangles is one
// XCopyArea; a copy that stretches (the falling-band pattern) is done with
// one-row copies, since the rows only ever change in height.
class DrawableCanvas : public fx::Canvas {
 public:
  DrawableCanvas(Display* display, Drawable drawable, int width, int height);
  ~DrawableCanvas() override;
  DrawableCanvas(const DrawableCanvas&) = delete;
  DrawableCanvas& operator=(const DrawableCanvas&) = delete;

  fx::Rect ClipRect() const override { return {0, 0, m_width, m_height}; }
  void CopyRect(const fx::Rect& dst, const fx::Canvas& source, const fx::Rect& srcRect) override;

  Drawable Target() const { return m_drawable; }
  GC Context() const { return m_gc; }
  void Resize(int width, int height);
  // Limits drawing to one rectangle (an exposed area, a monitor), or lifts
  // the limit (nothing).
  void Clip(std::optional<fx::Rect> area);
  // Fills an area with a colour (0xRRGGBB), the nearest the visual has.
  void Fill(const fx::Rect& area, std::uint32_t colour);

 private:
  Display* m_display;
  Drawable m_drawable;
  GC m_gc;
  int m_width;
  int m_height;
};

// The frame Pixmap and its upload path (XShm in bands when the server offers
// it), an area at a time.
class FramePixmap {
 public:
  FramePixmap(Display* display, Window window, int width, int height);
  ~FramePixmap();
  FramePixmap(const FramePixmap&) = delete;
  FramePixmap& operator=(const FramePixmap&) = delete;

  DrawableCanvas& Canvas() { return m_canvas; }
  // Puts an area of the frame into the Pixmap; the frame is the Pixmap's size.
  void Upload(const core::Image& frame, const fx::Rect& area);

 private:
  void UploadConverted(const core::Image& frame, const fx::Rect& area);
  bool UploadShared(const core::Image& frame, const fx::Rect& area);

  Display* m_display;
  Pixmap m_pixmap;
  DrawableCanvas m_canvas;
  int m_depth;
  Visual* m_visual;
  struct SharedBands;
  SharedBands* MakeSharedBands(int width, int height);
  void ReleaseSharedBands();
  SharedBands* m_shared = nullptr;
  bool m_sharedFailed = false;
};

}  // namespace dalvane::x11
