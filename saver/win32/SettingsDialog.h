// The settings dialog on Windows: Win32 controls mirroring the core's
// DialogModel; every button calls one DialogActions method.
#pragma once

#include <windows.h>

#include <functional>

#include "saver/core/dialog/DialogActions.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/win32/BaseWindow.h"
#include "saver/win32/Controls.h"
#include "saver/win32/GlyphButton.h"

namespace dalvane::win32 {

struct DialogServices {
  core::DialogModel& model;
  core::LiveDialogSettings& live;
  core::TextStore& settingsFile;
  // The library settings the next show reads; the library page saves into them.
  core::LibrarySettings& library;
  core::Launcher& launcher;
  // Shows the slide show over the dialog without waiting for it.
  std::function<void()> startTestShow;
};

class SettingsDialog final : public BaseWindow<SettingsDialog>, public core::DialogFrame {
 public:
  // host: disabled while the dialog is open and made its owner (null: none).
  // Without a host the hidden application window owns the dialog, so that
  // it never gets a taskbar button of its own.
  SettingsDialog(HINSTANCE instance, HWND host, HWND applicationWindow, DialogServices services);
  void Show();
  // Tab, Enter and Esc for the dialog's controls.
  bool IsDialogMessageFor(MSG& message);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // core::DialogFrame
  bool IsEightBitDisplay() const override;
  void ShowLowColourWarning(int outerHeight) override;
  void ShowError(const std::string& message) override;
  void StartTestShow() override { m_startTestShow(); }
  void ShowAboutBox() override;
  void ShowLibraryPage() override;
  void Close() override;

 private:
  void FromModel();
  void ApplyEnabled();
  void OnCommand(int id, int notification);
  int DefaultButton() const;
  HWND Control(ControlId id) const { return GetDlgItem(m_hwnd, id); }

  HINSTANCE m_instance;
  HWND m_host;
  core::DialogModel& m_model;
  core::DialogActions m_actions;
  std::function<void()> m_startTestShow;
  core::TextStore& m_settingsFile;
  core::LibrarySettings& m_library;
  FontSet m_fonts;
  GlyphButtons m_glyphs;
  HBRUSH m_warningBrush;
  bool m_syncing = false;
};

}  // namespace dalvane::win32
