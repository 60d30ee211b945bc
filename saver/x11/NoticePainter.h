// Draws the show's yellow notice label and its caption bar with FLTK's text
// functions, on our own window or on a host's.
#pragma once

#include "effects/Geometry.h"

#include <optional>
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
  fx::Size MeasurePhotoCaption(const std::string& text, int pixels) const;
  // Holds the text drawn from now on to the area; nothing frees it again.
  void Clip(std::optional<fx::Rect> area) { m_clip = area; }

 private:
  void DrawNotice(const std::string& text, fx::Point topLeft) const;
  // Runs `paint` inside the clip, when there is one.
  template <typename Paint>
  void Clipped(Paint paint) const;

  std::optional<fx::Rect> m_clip;
};

}  // namespace dalvane::x11
