// The settings dialog on Windows: Win32 controls mirroring the core's
// DialogModel, which holds the values and the rules.
#pragma once

#include <windows.h>

#include "saver/core/DialogModel.h"
#include "saver/core/LiveDialogSettings.h"
#include "saver/core/TextStore.h"
#include "saver/win32/BaseWindow.h"
#include "saver/win32/Controls.h"
#include "saver/win32/GlyphButton.h"

namespace dalvane::win32 {

class ShowWindowWin32;

struct DialogServices {
  core::DialogModel& model;
  core::LiveDialogSettings& live;
  core::TextStore& store;
  ShowWindowWin32& show;
};

class SettingsDialog final : public BaseWindow<SettingsDialog> {
 public:
  // host: disabled while the dialog is open and made its owner (null: none).
  // Without a host the hidden application window owns the dialog, so that
  // it never gets a taskbar button of its own.
  SettingsDialog(HINSTANCE instance, HWND host, HWND applicationWindow, DialogServices services);
  void Show();
  // Tab, Enter and Esc for the dialog's controls.
  bool IsDialogMessageFor(MSG& message);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void FormShow();
  void FromModel();
  void ApplyEnabled();
  void OnCommand(int id, int notification);
  void Save();
  void OpenDocument(const char* fileName);
  void CloseDialog();
  int DefaultButton() const;
  HWND Control(ControlId id) const { return GetDlgItem(m_hwnd, id); }

  HINSTANCE m_instance;
  HWND m_host;
  DialogServices m_services;
  FontSet m_fonts;
  GlyphButtons m_glyphs;
  HBRUSH m_warningBrush;
  bool m_syncing = false;
};

}  // namespace dalvane::win32
