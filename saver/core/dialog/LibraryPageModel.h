// The photo library page's state and rules, free of any widget toolkit:
// where the pictures come from, how each is fitted and captioned, and which
// controls mean something for the choice made.
#pragma once

#include <string>
#include <string_view>

#include "saver/core/dialog/LibraryPageLayout.h"
#include "saver/core/settings/LibrarySettings.h"

namespace dalvane::core {

enum class PicturesFrom { Own, Folder };

// What a control of the page shows: whether its box or choice is ticked,
// and whether it can be used.
struct PageControlState {
  bool checked = false;
  bool enabled = true;
  friend bool operator==(const PageControlState&, const PageControlState&) = default;
};

class LibraryPageModel {
 public:
  // The settings as the file holds them; folderCut: the folder arrived cut
  // from the file, so it must not be written back unless the user changes it.
  void Load(const LibrarySettings& settings, bool folderCut);

  PicturesFrom Source() const { return m_source; }
  void SetSource(PicturesFrom source) { m_source = source; }
  // The folder as typed or chosen; kept while Dalvane's own pictures are
  // chosen, so choosing the folder again brings it back.
  const std::string& FolderText() const { return m_chosen.folder; }
  void SetFolderText(std::string_view text) { m_chosen.folder = text; }
  bool Recursive() const { return m_chosen.recursive; }
  void SetRecursive(bool recursive) { m_chosen.recursive = recursive; }
  FitMode Fit() const { return m_chosen.fit; }
  void SetFit(FitMode fit) { m_chosen.fit = fit; }
  CaptionMode Caption() const { return m_chosen.caption; }
  void SetCaption(CaptionMode caption) { m_chosen.caption = caption; }
  MotionMode Motion() const { return m_chosen.motion; }
  void SetMotion(MotionMode motion) { m_chosen.motion = motion; }
  TransitionMode Transition() const { return m_chosen.transition; }
  void SetTransition(TransitionMode transition) { m_chosen.transition = transition; }
  BackgroundMode Background() const { return m_chosen.background; }
  void SetBackground(BackgroundMode background) { m_chosen.background = background; }
  bool Pairs() const { return m_chosen.pairs; }
  void SetPairs(bool pairs) { m_chosen.pairs = pairs; }

  // The folder, its chooser, subfolders and how the photos are shown apply
  // to a folder of the user's only; with Dalvane's own pictures they are
  // greyed. A photo that fills the screen has no bars to blur.
  bool LibraryControlsEnabled() const { return m_source == PicturesFrom::Folder; }
  bool BarsControlEnabled() const { return LibraryControlsEnabled() && m_chosen.fit != FitMode::Fill; }
  // The folder was cut on reading and is still as it arrived.
  bool FolderUnchangedSinceCut() const { return m_folderCut && m_chosen.folder == m_loadedFolder; }
  // The control as the front end is to show it.
  PageControlState State(PageControlId id) const;

  // What the settings file is to say: no folder for Dalvane's own pictures.
  LibrarySettings Settings() const;

 private:
  PicturesFrom m_source = PicturesFrom::Own;
  // The folder as typed or chosen, even while Dalvane's own pictures are.
  LibrarySettings m_chosen;
  bool m_folderCut = false;
  std::string m_loadedFolder;
};

}  // namespace dalvane::core
