// The library page's buttons: choosing the pictures, OK and Cancel.
#include "saver/core/dialog/LibraryPageActions.h"

#include <filesystem>

#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {

void LibraryPageActions::PageShow() {
  const IniFile ini(m_settingsFile, std::string(kSettingsFileName));
  const bool folderCut = ini.ReadString(kLibrarySection, "Folder", "").cut;
  m_model.Load(ReadLibrarySettings(ini), folderCut);
}

// The one place the page's controls are dispatched: one rule per control.
void LibraryPageActions::Clicked(PageControlId id) {
  switch (id) {
    case PageControlId::OwnPictures: SourceClick(PicturesFrom::Own); return;
    case PageControlId::MyFolder: SourceClick(PicturesFrom::Folder); return;
    case PageControlId::Browse: BrowseClick(); return;
    case PageControlId::Subfolders: m_model.SetRecursive(!m_model.Recursive()); return;
    case PageControlId::Fit: m_model.SetFit(FitMode::Fit); return;
    case PageControlId::Fill: m_model.SetFit(FitMode::Fill); return;
    case PageControlId::Stretch: m_model.SetFit(FitMode::Stretch); return;
    case PageControlId::CaptionNone: m_model.SetCaption(CaptionMode::None); return;
    case PageControlId::CaptionName: m_model.SetCaption(CaptionMode::Name); return;
    case PageControlId::CaptionDate: m_model.SetCaption(CaptionMode::Date); return;
    case PageControlId::CaptionPlace: m_model.SetCaption(CaptionMode::Place); return;
    case PageControlId::CaptionDatePlace: m_model.SetCaption(CaptionMode::DatePlace); return;
    case PageControlId::Ok: OkClick(); return;
    case PageControlId::Cancel: CancelClick(); return;
    case PageControlId::SourceGroup:
    case PageControlId::FitGroup:
    case PageControlId::CaptionGroup:
    case PageControlId::FolderText: return;
  }
}

void LibraryPageActions::SourceClick(PicturesFrom source) {
  m_model.SetSource(source);
  if (source == PicturesFrom::Folder && m_model.FolderText().empty()) BrowseClick();
}

std::string ExpandHome(const std::string& typed, const HomeFolder& home) {
  if (home.path.empty() || typed.empty() || typed[0] != '~') return typed;
  if (typed.size() > 1 && home.separators.find(typed[1]) == std::string_view::npos) return typed;
  // "~/" on a home that ends in its separator (a root) gets no second one.
  const bool doubled = typed.size() > 1 && home.separators.find(home.path.back()) != std::string_view::npos;
  return home.path + typed.substr(doubled ? 2 : 1);
}

namespace {

// Some choosers end a folder with its separator; the show keeps its round
// by the folder's name, so one folder gets one name. A root keeps its own.
std::string WithoutTrailingSeparator(const std::string& folder) {
  const std::filesystem::path path(folder);
  if (path.has_filename() || !path.has_relative_path()) return folder;
  return path.parent_path().string();
}

}  // namespace

void LibraryPageActions::BrowseClick() {
  const FolderChoice choice = m_frame.ChooseFolder(m_model.FolderText());
  switch (choice.result) {
    case FolderChoice::Result::Chosen:
      m_model.SetFolderText(WithoutTrailingSeparator(choice.folder));
      m_model.SetSource(PicturesFrom::Folder);
      return;
    case FolderChoice::Result::Unnamable:
      m_frame.ShowError(std::string(kFolderNotKeptMessage));
      return;
    case FolderChoice::Result::Cancelled:
      return;
  }
}

std::optional<std::string> LibraryPageActions::FolderProblem() {
  const std::string& folder = m_model.FolderText();
  if (folder.empty()) return std::string(kNoFolderMessage);
  if (!ReadsBackAsWritten(folder)) return std::string(kFolderNotKeptMessage);
  // The show may start in any working folder: a relative name would mean
  // another folder there.
  if (!std::filesystem::path(folder).is_absolute()) {
    return "\"" + folder + "\" is not a whole folder name. Choose the folder with Browse..., or type its full path.";
  }
  const std::string quoted = "\"" + folder + "\"";
  switch (m_folders.Check(folder)) {
    case FolderState::Listable: return std::nullopt;
    case FolderState::Missing:
      return "The folder " + quoted + " does not exist. Choose another folder, or Dalvane's own pictures.";
    case FolderState::NotAFolder: return quoted + " is not a folder. Choose a folder, or Dalvane's own pictures.";
    case FolderState::Unreadable:
      return "The folder " + quoted + " cannot be read. Choose another folder, or Dalvane's own pictures.";
  }
  return std::nullopt;
}

void LibraryPageActions::OkClick() {
  // A folder that arrived cut stays in the file as it stood: written back,
  // its end would be lost.
  const bool keepFolder = m_model.Source() == PicturesFrom::Folder && m_model.FolderUnchangedSinceCut();
  if (m_model.Source() == PicturesFrom::Folder && !keepFolder) {
    // The file keeps the whole name, as the page shows it from now on.
    m_model.SetFolderText(ExpandHome(m_model.FolderText(), m_home));
    if (const std::optional<std::string> problem = FolderProblem()) {
      m_frame.ShowError(*problem);
      return;
    }
  }
  IniFile ini(m_settingsFile, std::string(kSettingsFileName));
  if (!WriteLibrarySettings(ini, m_model.Settings(), keepFolder)) {
    // The standard error box ends its message with a full stop; the page stays.
    m_frame.ShowError(ini.WriteErrorMessage() + ".");
    return;
  }
  if (m_model.Source() == PicturesFrom::Own) {
    UseOwnImageDir(m_dialog);
    if (!SaveImageDir(m_dialog, ini)) {
      m_frame.ShowError(ini.WriteErrorMessage() + ".");
      return;
    }
  }
  // The show takes what it will read from the file, not the page's copy.
  m_showSettings = ReadLibrarySettings(ini);
  m_frame.Close();
}

}  // namespace dalvane::core
