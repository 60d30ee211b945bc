// The settings dialog's buttons: save, cancel, test run, documents, web.
#include "saver/core/DialogActions.h"

#include <optional>

#include "saver/core/Settings.h"

namespace dalvane::core {

void DialogActions::FormShow() {
  m_live.testMode = false;
  if (m_frame.IsEightBitDisplay()) m_frame.ShowLowColourWarning(kLowColourDialogHeight);
}

void DialogActions::SaveClick() {
  std::optional<std::string> error;
  m_openIni([&](IniFile& ini) { error = SaveSettings(m_model, ini); });
  if (error) {
    // The standard error box ends its message with a full stop; the dialog stays.
    m_frame.ShowError(*error + ".");
    return;
  }
  m_frame.Close();
}

void DialogActions::TestClick() {
  // The show reads the values on screen, saved or not.
  m_live.testMode = true;
  m_frame.StartTestShow();
}

void DialogActions::OpenDocument(std::string_view document) {
  // The documents are named relative to the picture folder; a folder that
  // cannot be entered leaves the current one, and the opener fails quietly.
  m_launcher.ChangeDirectory(m_model.imageDir);
  m_launcher.Open(std::string(document));
}

}  // namespace dalvane::core
