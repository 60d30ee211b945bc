// What the settings dialog's buttons and events do, over the few window
// operations a front end supplies. The widgets only mirror the model.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "saver/core/DialogModel.h"
#include "saver/core/IniFile.h"
#include "saver/core/LiveDialogSettings.h"

namespace dalvane::core {

inline constexpr std::string_view kOrderFormDocument = "OrderForm.rtf";
inline constexpr std::string_view kReadmeDocument = "Readme.doc";
// Outer height of the dialog on a 256-colour display, with room for the warning.
inline constexpr int kLowColourDialogHeight = 380;

// Starts programs for the user: opening a document or an address with the
// desktop's opener. Nothing is waited for and failures are silent.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // False when the folder cannot be entered; the current one then stays.
  virtual bool ChangeDirectory(const std::string& folder) = 0;
  virtual void Open(const std::string& target) = 0;
};

// The dialog window as the actions need it.
class DialogFrame {
 public:
  virtual ~DialogFrame() = default;
  virtual bool IsEightBitDisplay() const = 0;
  virtual void ShowLowColourWarning(int outerHeight) = 0;
  virtual void ShowError(const std::string& message) = 0;
  // Shows the slide show over the dialog without waiting for it.
  virtual void StartTestShow() = 0;
  virtual void ShowAboutBox() = 0;
  virtual void Close() = 0;
};

// Makes the settings file's reader and writer for one save.
using IniOpener = std::function<void(const std::function<void(IniFile&)>& use)>;

class DialogActions {
 public:
  DialogActions(DialogModel& model, LiveDialogSettings& live, DialogFrame& frame, Launcher& launcher,
                IniOpener openIni, std::string webAddress)
      : m_model(model), m_live(live), m_frame(frame), m_launcher(launcher), m_openIni(std::move(openIni)),
        m_webAddress(std::move(webAddress)) {}

  void FormShow();
  void FormActivate() { m_model.FormActivate(); }
  // Save Settings: closes the dialog only when every key was written.
  void SaveClick();
  void CancelClick() { m_frame.Close(); }
  void TestClick();
  void AboutClick() { m_frame.ShowAboutBox(); }
  void OrderFormClick() { OpenDocument(kOrderFormDocument); }
  void ReadmeClick() { OpenDocument(kReadmeDocument); }
  void WebClick() { m_launcher.Open(m_webAddress); }

 private:
  void OpenDocument(std::string_view document);

  DialogModel& m_model;
  LiveDialogSettings& m_live;
  DialogFrame& m_frame;
  Launcher& m_launcher;
  IniOpener m_openIni;
  std::string m_webAddress;
};

}  // namespace dalvane::core
