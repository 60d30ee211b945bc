// A horizontal slider that takes the keys a desktop's track bars take: the
// arrows a step, Page Up and Page Down a page, Home and End the ends. Where
// each key leads is the core track bar's rule; the slider only reads keys.
#pragma once

#include <FL/Fl_Slider.H>

#include <functional>
#include <optional>

#include "saver/core/settings/SettingsControls.h"

namespace dalvane::x11 {

// The move a key stands for, if it is one of the track bar's keys.
std::optional<core::TrackMove> TrackMoveOfKey(int key);

class KeyedSlider final : public Fl_Slider {
 public:
  KeyedSlider(int x, int y, int w, int h) : Fl_Slider(x, y, w, h) {}
  // Called for each key the slider takes; the owner moves the model and
  // shows it again.
  void OnMove(std::function<void(core::TrackMove)> moved) { m_moved = std::move(moved); }
  int handle(int event) override;

 private:
  std::function<void(core::TrackMove)> m_moved;
};

}  // namespace dalvane::x11
