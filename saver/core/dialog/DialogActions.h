// What the settings dialog's buttons and events do, over the few window
// operations a front end supplies. The widgets only mirror the model.
#pragma once

#include <string>
#include <string_view>

#include "saver/core/settings/DialogModel.h"
#include "saver/core/settings/LiveDialogSettings.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

inline constexpr std::string_view kOrderFormDocument = "OrderForm.rtf";
inline constexpr std::string_view kReadmeDocument = "Readme.doc";
// Outer height of the dialog on a 256-colour display, with room for the warning.
inline constexpr int kLowColourDialogHeight = 380;

// Starts programs for the user: the word processor on a document, the
// browser on an address. Nothing is waited for and failures are silent.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // The process's current folder. False when the folder cannot be entered;
  // the current one then stays.
  virtual bool ChangeDirectory(const std::string& folder) = 0;
  // A document named relative to the current folder.
  virtual void OpenDocument(const std::string& document) = 0;
  virtual void OpenAddress(const std::string& address) = 0;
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
  // The photo library page over the dialog, until it closes.
  virtual void ShowLibraryPage() = 0;
  virtual void Close() = 0;
};

class DialogActions {
 public:
  DialogActions(DialogModel& model, LiveDialogSettings& live, DialogFrame& frame, Launcher& launcher,
                TextStore& settingsFile, std::string webAddress)
      : m_model(model), m_live(live), m_frame(frame), m_launcher(launcher), m_settingsFile(settingsFile),
        m_webAddress(std::move(webAddress)) {}

  void FormShow();
  void FormActivate() { m_model.FormActivate(); }
  // Save Settings: closes the dialog only when every key was written.
  void SaveClick();
  void CancelClick() { m_frame.Close(); }
  void TestClick();
  void AboutClick() { m_frame.ShowAboutBox(); }
  void MyPicturesClick() { m_frame.ShowLibraryPage(); }
  void OrderFormClick() { OpenDocument(kOrderFormDocument); }
  void ReadmeClick() { OpenDocument(kReadmeDocument); }
  void WebClick() { m_launcher.OpenAddress(m_webAddress); }
  // The delay's box lost the focus: it shows the delay a save would write.
  void DelayLostFocus() { m_model.spnSpeed.Settle(); }
  // A key on the speed's track bar.
  void SpeedKey(TrackMove move) { m_model.SetTrackSpeed(m_model.TrackSpeed().PositionAfter(move)); }

 private:
  void OpenDocument(std::string_view document);

  DialogModel& m_model;
  LiveDialogSettings& m_live;
  DialogFrame& m_frame;
  Launcher& m_launcher;
  TextStore& m_settingsFile;
  std::string m_webAddress;
};

}  // namespace dalvane::core
