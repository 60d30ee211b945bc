// The settings dialog's buttons: save, cancel, test run, documents, web.
#include "saver/core/dialog/DialogActions.h"

#include <optional>

#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {

void DialogActions::FormShow() {
  m_live.testMode = false;
  if (m_frame.IsEightBitDisplay()) m_frame.ShowLowColourWarning(kLowColourDialogHeight);
}

void DialogActions::SaveClick() {
  IniFile ini(m_settingsFile, std::string(kSettingsFileName));
  if (const std::optional<std::string> error = SaveSettings(m_model, ini)) {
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
  // The picture folder becomes the current one and the document is named
  // within it. A folder that cannot be entered opens nothing: the same name
  // in whatever folder is current would be some other file.
  if (!m_launcher.ChangeDirectory(m_model.imageDir)) return;
  m_launcher.OpenDocument(std::string(document));
}

}  // namespace dalvane::core
