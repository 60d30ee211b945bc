// What the slide show needs from the platform it runs on. The X11 and Win32
// front ends implement these; the tests implement them as recording fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "effects/Canvas.h"
#include "effects/EventQueue.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/show/MonitorLayout.h"

namespace dalvane::core {

// The notice label: yellow text on black, its lines centred, its size
// following the text; lines are separated by a lone carriage return.
struct Notice {
  std::string text;
  fx::Point at;  // top-left corner on the screen
};

// The slide show window and everything that lives on its screen.
class ShowWindow {
 public:
  virtual ~ShowWindow() = default;

  // The size of the area the window covers: the screen, or on Windows the
  // virtual screen around all monitors.
  virtual fx::Size ScreenSize() const = 0;
  // The monitors within that area. A window that is one monitor (or sees
  // no monitor list) reports none.
  virtual MonitorSet Monitors() const { return {}; }
  // True on a display with exactly 8 bits per pixel.
  virtual bool IsEightBitDisplay() const = 0;
  virtual fx::Point CursorPos() const = 0;
  // One step up (+1) or down (-1) of the cursor's display count; the cursor
  // shows while the count is not negative.
  virtual void CursorStep(int delta) = 0;

  // The show's one timer. Switching it on restarts the interval.
  virtual void SetTimerInterval(int milliseconds) = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;

  // The off-screen frame, the transition's source. Made for one show.
  virtual void CreateFrame(fx::Size size) = 0;
  virtual void ReleaseFrame() = 0;
  // Hands the composed frame to the platform's off-screen surface, once per picture.
  virtual void UploadFrame(const Image& frame) = 0;
  virtual fx::Canvas& FrameCanvas() = 0;
  // The window's own surface, the transition's target.
  virtual fx::Canvas& ScreenCanvas() = 0;
  virtual fx::EventQueue& Queue() = 0;

  // Fills part of the window's surface black (nothing while it is hidden).
  virtual void FillBlack(const fx::Rect& area) = 0;
  // Holds drawing on the window's surface (transitions and text alike) to
  // the area, or frees it again (nothing). A surface the system clips
  // already may ignore it.
  virtual void ClipScreen(std::optional<fx::Rect> area) = 0;

  virtual fx::Size MeasureNotice(const std::string& text) = 0;
  // Draws the notice now (nothing while the window is hidden: the repaint
  // that shows the window draws it).
  virtual void DrawNotice(const Notice& notice) = 0;

  // The caption bar: a silver bar straight onto the screen, text in a sans
  // font of the given point size.
  virtual fx::Size MeasureCaption(const std::string& text, int points) = 0;
  virtual void DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point textAt, int points) = 0;
  // A library picture's caption (UTF-8): white text with a dark shadow, no
  // bar, straight onto the screen; `at` is the text's top-left corner, in a
  // sans font `pixels` high.
  virtual void DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) = 0;
  // The room DrawPhotoCaption takes on the screen, its shadow included.
  virtual fx::Size MeasurePhotoCaption(const std::string& text, int pixels) = 0;

  // Closing the window: it hides (a front end ends the program when the
  // session says closing the show does).
  virtual void Close() = 0;
  // The system is told whether a screen saver runs.
  virtual void SetScreenSaverRunning(bool running) = 0;
  // Covers the whole screen (on activation, and when monitors change).
  virtual void Maximise() = 0;
  // The whole window has just been painted: the repaints the system asked
  // for meanwhile (for the window's new size) are dropped. A surface the
  // system keeps no such requests for has nothing to drop.
  virtual void ForgetPendingRepaints() {}
  // Puts the window back on top of all others (when the program loses activation).
  virtual void RaiseToTop() = 0;
  // Gives the window that was active at start its input and the focus back.
  virtual void RestoreHostWindow() = 0;
};

}  // namespace dalvane::core
