// Settings dialog rules: the speed number and the transitions switch.
#include "saver/core/settings/DialogModel.h"

namespace dalvane::core {

void DialogModel::SetTrackSpeed(int position) {
  if (m_trackSpeed.SetPosition(position)) TrackSpeedChange();
}

void DialogModel::TrackSpeedChange() {
  m_trackLabel = std::to_string(m_trackSpeed.Position() / 3);
}

void DialogModel::SetTrackEffect(bool checked) {
  if (m_trackEffect.checked == checked) return;
  m_trackEffect.checked = checked;
  UseTransition();
}

void DialogModel::UseTransition() {
  m_speedControlsEnabled = m_trackEffect.checked;
}

}  // namespace dalvane::core
