#include "saver/x11/KeyedSlider.h"

#include <FL/Fl.H>

namespace dalvane::x11 {

std::optional<core::TrackMove> TrackMoveOfKey(int key) {
  using core::TrackMove;
  struct KeyMove {
    int key;
    TrackMove move;
  };
  static constexpr KeyMove kKeys[] = {
      {FL_Left, TrackMove::StepToMin},     {FL_Up, TrackMove::StepToMin},
      {FL_Right, TrackMove::StepToMax},    {FL_Down, TrackMove::StepToMax},
      {FL_Page_Up, TrackMove::PageToMin},  {FL_Page_Down, TrackMove::PageToMax},
      {FL_Home, TrackMove::ToMin},         {FL_End, TrackMove::ToMax},
      {FL_KP + '4', TrackMove::StepToMin}, {FL_KP + '6', TrackMove::StepToMax},
  };
  for (const KeyMove& entry : kKeys) {
    if (entry.key == key) return entry.move;
  }
  return std::nullopt;
}

int KeyedSlider::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this && active_r()) {
    // Tab and every other key go on to the dialog.
    if (const std::optional<core::TrackMove> move = TrackMoveOfKey(Fl::event_key())) {
      if (m_moved) m_moved(*move);
      return 1;
    }
    return 0;
  }
  return Fl_Slider::handle(event);
}

}  // namespace dalvane::x11
