// What the show draws on: a surface with fills and text, and the screen
// around the show's frame. A platform implements only these primitives;
// where each notice, caption and prompt stands is decided in core.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "effects/Canvas.h"
#include "effects/Geometry.h"
#include "saver/core/motion/PanZoom.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/show/MonitorLayout.h"
#include "saver/core/show/ScreenText.h"

namespace dalvane::core {

// A surface to draw on in device pixels. Drawing on a surface that is not
// on the screen (hidden, or not mapped yet) does nothing.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual void Fill(const fx::Rect& area, Colour colour) = 0;
  // One line of UTF-8 text as the surface would draw it.
  virtual TextExtent MeasureText(std::string_view text, const Font& font) = 0;
  // One line of UTF-8 text, its line's top-left corner at `at`, on a
  // transparent ground.
  virtual void DrawTextAt(std::string_view text, const Font& font, fx::Point at, Colour colour) = 0;
};

// The show's screen: the window's own surface, the transitions' target, and
// the frame they copy from.
class Screen : public DrawingSurface {
 public:
  // The area the screen covers: the screen, or on Windows the virtual
  // screen around all monitors.
  virtual fx::Size Size() const = 0;
  // The monitors within that area. A screen that is one monitor (or sees
  // no monitor list) reports none.
  virtual MonitorSet Monitors() const { return {}; }
  // True on a display with exactly 8 bits per pixel.
  virtual bool IsEightBit() const { return false; }
  // Device pixels to one pixel of the notices and the prompt on the primary
  // monitor: 2 on a double-density output.
  virtual int Scale() const { return 1; }

  // The show's composed frame, which stays where it is until the next call
  // (nothing: the show has none). A screen may read from it directly or
  // keep a surface of its own. A screen that cannot get the memory to show
  // a frame of its size throws std::bad_alloc, as the frame's own would.
  virtual void SetFrame(const Image* frame) = 0;
  // An area of the frame has changed: a surface of the screen's own is
  // brought up to date there. The show calls it as often as it needs.
  virtual void FrameChanged(const fx::Rect& area) = 0;
  // The transition's source, over the frame, and its target, the screen.
  virtual fx::Canvas& FrameCanvas() = 0;
  virtual fx::Canvas& Target() = 0;
  // Holds drawing on the screen (transitions, fills and text alike) to the
  // area, or frees it again (nothing). A surface the system clips already
  // may ignore it.
  virtual void Clip(std::optional<fx::Rect> area) = 0;

  // A view of a moving photo drawn by the screen itself into its frame
  // surface (scaled by its server, say, from a copy of the photo it keeps
  // while the photo lives), opaque, bilinear, pixel centres on pixel
  // centres. False: the screen cannot, and the show draws the view into the
  // frame and hands that over as a changed area.
  virtual bool DrawView(const std::shared_ptr<const Image>& /*photo*/, const ViewRect& /*view*/,
                        const fx::Rect& /*place*/, const fx::Rect& /*clip*/) {
    return false;
  }
};

}  // namespace dalvane::core
