// Draws the show's yellow notice label and its caption bar with FLTK's text
// functions, on our own window or on a host's.
#pragma once

#include "saver/core/show/ShowPlatform.h"

#include <string>

namespace dalvane::x11 {

// Measures and draws on whatever FLTK currently draws into (fl_window/fl_gc).
class NoticePainter {
 public:
  NoticePainter();
  fx::Size Measure(const std::string& text) const;
  void Draw(const std::string& text, fx::Point topLeft) const;
  fx::Size MeasureCaption(const std::string& text, int points) const;
  void DrawCaption(const std::string& text, const fx::Rect& bar, fx::Point textAt, int points) const;
  void DrawPhotoCaption(const std::string& text, fx::Point at, int pixels) const;
};

}  // namespace dalvane::x11
