// The window around the show's screen: its event queue, its one timer, the
// cursor, closing, and what the system does with a full-screen window.
// Only the queue, the timer and closing are every platform's own; the rest
// are things a platform may have nothing to do for.
#pragma once

#include <optional>

#include "effects/EventQueue.h"
#include "effects/Geometry.h"

namespace dalvane::core {

class ShowHost {
 public:
  virtual ~ShowHost() = default;

  virtual fx::EventQueue& Queue() = 0;
  // The show's one timer: on at this interval, which starts again from now
  // (also when it was on already), or off.
  virtual void SetTimer(std::optional<int> milliseconds) = 0;
  // Closing the show: the window hides (a front end ends the program when
  // the session says closing the show does).
  virtual void Close() = 0;

  // Where the pointer is on the screen; (-1, -1) where no pointer is known.
  virtual fx::Point CursorPos() const { return {-1, -1}; }
  // One step up (+1) or down (-1) of the cursor's display count; the cursor
  // shows while the count is not negative.
  virtual void CursorStep(int /*delta*/) {}
  // The system is told whether a screen saver runs.
  virtual void SetScreenSaverRunning(bool /*running*/) {}
  // Covers the whole screen (on activation, and when monitors change).
  virtual void Maximise() {}
  // The whole window has just been painted: the repaints the system asked
  // for meanwhile (for the window's new size) are dropped.
  virtual void ForgetPendingRepaints() {}
  // While wanted, the host asks the session for a frame of the moving photos
  // once for every frame the display shows (at its refresh, or near it),
  // and never while the display shows nothing (an output switched off).
  virtual void WantFrames(bool /*wanted*/) {}
  // Puts the window back on top of all others (when the program loses activation).
  virtual void RaiseToTop() {}
  // Gives the window that was active at start its input and the focus back.
  virtual void RestoreHostWindow() {}
};

}  // namespace dalvane::core
