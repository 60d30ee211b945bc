// The library page's state: loading it and what it stands for.
#include "saver/core/dialog/LibraryPageModel.h"

namespace dalvane::core {

// Replaces the whole page state, so choices made since the last load are lost. The source is not
// stored in the settings itself but derived from Enabled().
void LibraryPageModel::Load(const LibrarySettings& settings, bool folderCut) {
  m_source = settings.Enabled() ? PicturesFrom::Folder : PicturesFrom::Own;
  m_chosen = settings;
  m_folderCut = folderCut;
  // Kept apart from m_chosen, which edits change: FolderUnchangedSinceCut compares the two, so a
  // cut folder edited and then typed back the same counts as unchanged.
  m_loadedFolder = settings.folder;
}

LibrarySettings LibraryPageModel::Settings() const {
  LibrarySettings settings = m_chosen;
  // Clears only the copy; m_chosen keeps the folder, so switching back to Folder brings it back.
  if (m_source == PicturesFrom::Own) settings.folder.clear();
  return settings;
}

PageControlState LibraryPageModel::State(PageControlId id) const {
  const bool library = LibraryControlsEnabled();
  switch (id) {
    // Both source radios read m_source, so exactly one is ticked, and they stay enabled because
    // they are the way back from greyed controls.
    case PageControlId::OwnPictures: return {m_source == PicturesFrom::Own, true};
    case PageControlId::MyFolder: return {m_source == PicturesFrom::Folder, true};
    case PageControlId::Subfolders: return {m_chosen.recursive, library};
    case PageControlId::Fit: return {m_chosen.fit == FitMode::Fit, library};
    case PageControlId::Fill: return {m_chosen.fit == FitMode::Fill, library};
    case PageControlId::Stretch: return {m_chosen.fit == FitMode::Stretch, library};
    case PageControlId::CaptionNone: return {m_chosen.caption == CaptionMode::None, library};
    case PageControlId::CaptionName: return {m_chosen.caption == CaptionMode::Name, library};
    case PageControlId::CaptionDate: return {m_chosen.caption == CaptionMode::Date, library};
    case PageControlId::CaptionPlace: return {m_chosen.caption == CaptionMode::Place, library};
    case PageControlId::CaptionDatePlace: return {m_chosen.caption == CaptionMode::DatePlace, library};
    case PageControlId::FolderText:
    case PageControlId::Browse:
    case PageControlId::FitGroup:
    case PageControlId::CaptionGroup: return {false, library};
    case PageControlId::SourceGroup:
    case PageControlId::Ok:
    case PageControlId::Cancel: return {false, true};
  }
  // Reached only by a value outside the enum; the result is unticked and enabled.
  return {};
}

}  // namespace dalvane::core
