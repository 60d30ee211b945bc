// The photo library page on FLTK: widgets built from the core's table that
// mirror the page model; every control calls one LibraryPageActions method.
#pragma once

// Our own headers come before Xlib's, whose macros would rewrite names in them.
#include "saver/core/dialog/LibraryPageActions.h"
#include "saver/core/library/ListableFolderCheck.h"
#include "saver/x11/DialogWidgets.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <X11/Xlib.h>

#include <utility>
#include <vector>

namespace dalvane::x11 {

class LibraryPage final : public Fl_Double_Window, public core::LibraryPageFrame {
 public:
  // showSettings: where OK leaves the saved settings for the next show;
  // dialog: the settings dialog's live settings.
  LibraryPage(core::TextStore& settingsFile, core::LibrarySettings& showSettings, core::DialogModel& dialog);

  // Shows the page centred over its owner and returns once it has closed.
  void RunModal(Window owner);

  int handle(int event) override;

  // core::LibraryPageFrame
  core::FolderChoice ChooseFolder(const std::string& startFolder) override;
  void ShowError(const std::string& message) override;
  void Close() override;

 private:
  static void OnClick(Fl_Widget* widget, void* self);
  void Build();
  Fl_Widget* Make(const core::PageControl& control);
  // Copies the model's choices, text and enable state into the widgets.
  void ShowModel();

  core::LibraryPageModel m_model;
  core::ListableFolderCheck m_folders;
  core::LibraryPageActions m_actions;
  std::vector<std::pair<core::PageControlId, Fl_Widget*>> m_widgets;
  Fl_Input* m_folderText = nullptr;
  Fl_Widget* m_ok = nullptr;
  bool m_closed = false;
};

}  // namespace dalvane::x11
