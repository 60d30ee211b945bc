// The show's live settings read straight from the settings dialog's value
// holders, so a test run uses values that have not been saved.
#pragma once

#include "saver/core/settings/DialogModel.h"
#include "saver/core/settings/LiveSettings.h"

namespace dalvane::core {

class LiveDialogSettings final : public LiveSettings {
 public:
  explicit LiveDialogSettings(const DialogModel& dialog) : m_dialog(dialog) {}

  int DelaySeconds() const override { return m_dialog.spnSpeed.Value(); }
  int Speed() const override { return m_dialog.TrackSpeed().Position(); }
  bool TransitionsOn() const override { return m_dialog.TrackEffect().checked; }
  bool CaptionsOn() const override { return m_dialog.Captions().checked; }
  bool CaptionsVisible() const override { return m_dialog.Captions().visible; }
  std::string ImageDir() const override { return m_dialog.imageDir; }
  bool TestMode() const override { return testMode; }

  // Set by the dialog's Test button, cleared each time the dialog shows.
  bool testMode = false;

 private:
  const DialogModel& m_dialog;
};

}  // namespace dalvane::core
