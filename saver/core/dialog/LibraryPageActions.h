// What the photo library page's buttons do, over the few window and file
// system operations a front end supplies. The widgets only mirror the model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saver/core/settings/DialogModel.h"
#include "saver/core/dialog/LibraryPageModel.h"
#include "saver/core/library/FolderCheck.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

inline constexpr std::string_view kNoFolderMessage =
    "Choose a folder of your pictures, or Dalvane's own pictures.";
inline constexpr std::string_view kFolderNotKeptMessage =
    "The settings file cannot keep this folder's name. Choose another folder.";

// What the system's folder chooser came back with.
struct FolderChoice {
  enum class Result {
    Chosen,
    Cancelled,
    // A folder whose name the settings file cannot hold (on Windows, letters
    // outside the system's code page).
    Unnamable,
  };
  Result result = Result::Cancelled;
  std::string folder;  // Chosen: as the settings file holds it
};

// The page's window as the actions need it.
class LibraryPageFrame {
 public:
  virtual ~LibraryPageFrame() = default;
  // The system's folder chooser over the page, opening at startFolder (empty:
  // wherever the system likes); returns when the user has chosen.
  virtual FolderChoice ChooseFolder(const std::string& startFolder) = 0;
  virtual void ShowError(const std::string& message) = 0;
  virtual void Close() = 0;
};

// The user's home folder, for a folder typed as "~" or "~/..." (with any of
// the separators: "~\..." too on Windows).
struct HomeFolder {
  std::string path;  // empty: not known, and "~" stays as typed
  std::string_view separators = "/";
};

// The typed folder with a leading "~" replaced by the home folder.
std::string ExpandHome(const std::string& typed, const HomeFolder& home);

class LibraryPageActions {
 public:
  // showSettings: the library settings the show reads at its next start
  // (a Test run's included); OK leaves the saved values there. dialog: the
  // settings dialog's live settings, whose picture folder "Dalvane's own
  // pictures" sets back.
  LibraryPageActions(LibraryPageModel& model, LibraryPageFrame& frame, TextStore& settingsFile, FolderCheck& folders,
                     LibrarySettings& showSettings, DialogModel& dialog, HomeFolder home = {})
      : m_model(model), m_frame(frame), m_settingsFile(settingsFile), m_folders(folders),
        m_showSettings(showSettings), m_dialog(dialog), m_home(std::move(home)) {}

  // The page opening: the file's [Library] keys onto the page.
  void PageShow();
  // The user pressed, ticked or chose a control (a check box's tick turns
  // over); the front end then shows the model again.
  void Clicked(PageControlId id);
  // The folder's text as the user typed it.
  void FolderTyped(std::string_view text) { m_model.SetFolderText(text); }
  // Choosing "a folder of mine" with no folder yet opens the chooser; coming
  // back from it without one leaves the folder's field to be typed into.
  void SourceClick(PicturesFrom source);
  // A folder chosen here also chooses "a folder of mine".
  void BrowseClick();
  // Writes the keys and closes; the page stays open with the user's values
  // when the folder will not do or the file cannot be written. Dalvane's own
  // pictures also set ImageDir back to the program's own picture folder.
  void OkClick();
  // Nothing is written.
  void CancelClick() { m_frame.Close(); }

 private:
  // The reason the folder on the page cannot be saved; nothing when it can.
  std::optional<std::string> FolderProblem();

  LibraryPageModel& m_model;
  LibraryPageFrame& m_frame;
  TextStore& m_settingsFile;
  FolderCheck& m_folders;
  LibrarySettings& m_showSettings;
  DialogModel& m_dialog;
  HomeFolder m_home;
};

}  // namespace dalvane::core
