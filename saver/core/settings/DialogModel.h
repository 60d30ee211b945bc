// The settings dialog's state and rules, free of any widget toolkit: the
// live settings the slide show reads, and what the dialog enables.
#pragma once

#include <string>

#include "saver/core/settings/SettingsControls.h"

namespace dalvane::core {

class DialogModel {
 public:
  static constexpr int kDelayMin = 1, kDelayMax = 10, kDelayDesign = 8;
  static constexpr int kSpeedMin = 3, kSpeedMax = 300, kSpeedDesign = 12;

  // The delay in seconds (the spin box is named for speed but holds the delay).
  SpinEdit spnSpeed{kDelayMin, kDelayMax, kDelayDesign};
  const TrackBar& TrackSpeed() const { return m_trackSpeed; }
  const CheckBox& TrackEffect() const { return m_trackEffect; }
  const CheckBox& Captions() const { return m_captions; }
  const std::string& TrackLabel() const { return m_trackLabel; }
  // Whether the speed track bar, its number and the Slow/Fast labels are enabled.
  bool SpeedControlsEnabled() const { return m_speedControlsEnabled; }

  // Moving the track bar (by the user or by loading) updates its number.
  void SetTrackSpeed(int position);
  void TrackSpeedChange();
  // Setting the box to another state runs its click event, as a user click would.
  void SetTrackEffect(bool checked);
  void SetCaptions(bool checked) { m_captions.checked = checked; }
  // The dialog being activated applies the enable rule again.
  void FormActivate() { UseTransition(); }
  void UseTransition();

  // Texts the load and save steps share.
  std::string effectsValue;
  std::string captionsValue;
  std::string imageDir;
  // The picture folder arrived cut from the file; saving must not write it back.
  bool imageDirCut = false;
  // The running program's own picture folder: what ImageDir names when the
  // file names none, and what "Dalvane's own pictures" brings back.
  std::string ownImageDir;
  // A program run from its build tree: its own folder is no place for an
  // installed copy to look, so it is never written into the file.
  bool ownImageDirInBuildTree = false;

 private:
  TrackBar m_trackSpeed{kSpeedMin, kSpeedMax, kSpeedDesign};
  CheckBox m_trackEffect{true, true};
  // Hidden in this edition; nothing shows it.
  CheckBox m_captions{false, false};
  std::string m_trackLabel = "50";
  bool m_speedControlsEnabled = true;
};

}  // namespace dalvane::core
