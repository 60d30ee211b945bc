// The settings dialog's and About box's controls at their pixel positions,
// as tables the windows are built from.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace dalvane::win32 {

enum ControlId : int {
  kIdSave = IDOK,
  kIdCancel = IDCANCEL,
  kIdTest = 100,
  kIdDelayEdit,
  kIdDelaySpin,
  kIdGroup,
  kIdTrackSpeed,
  kIdTrackEffect,
  kIdTrackLabel,
  kIdSlow,
  kIdFast,
  kIdEffectsNote,
  kIdAbout,
  kIdCaptions,
  kIdOrder,
  kIdReadme,
  kIdWeb,
  kIdDelayLabel,
  kIdWarning,
  kIdLogo,
  kIdProductName,
  kIdVersion,
  kIdRights,
  kIdAddress,
  kIdMyPictures,
};

enum class FontKind {
  Dialog,  // Arial bold 12 pixels, for every control that names no other
  SystemBold11,
  ArialBold11,
  Arial11,
  ArialBold12Blue,
  TimesBold15,
  SansSerif11,
  SansSerifBold11,
};

struct ControlLayout {
  ControlId id;
  const char* className;
  const char* text;
  DWORD style;
  int left, top, width, height;
  FontKind font;
  // A label whose size follows its text: wider when the system's font is,
  // growing away from the side it is aligned to.
  bool autoSize = false;
};

inline constexpr int kSettingsClientWidth = 421;
inline constexpr int kSettingsClientHeight = 299;
inline constexpr int kAboutClientWidth = 329;
inline constexpr int kAboutClientHeight = 213;
inline constexpr RECT kAboutPanel{8, 8, 8 + 313, 8 + 161};

inline constexpr const char* kLowColourWarning =
    "Warning: This screensaver requires at least 16bit High Color, or True Color, and you are using 256 colors. "
    "You should press the Cancel button and make changes from the \"Settings\" tab of the Display Properties "
    "window which should be visible on your screen.";

// Group box children sit at their offsets within the box (24, 47); About box
// children at theirs within the panel (8, 8).
inline constexpr ControlLayout kSettingsControls[] = {
    {kIdSave, "BUTTON", "&Save Settings", BS_OWNERDRAW | WS_TABSTOP, 17, 249, 128, 30, FontKind::Dialog},
    {kIdCancel, "BUTTON", "&Cancel", BS_OWNERDRAW | WS_TABSTOP, 185, 249, 89, 30, FontKind::Dialog},
    {kIdTest, "BUTTON", "&Test...", BS_OWNERDRAW | WS_TABSTOP, 315, 249, 89, 30, FontKind::Dialog},
    {kIdDelayEdit, "EDIT", "8", ES_NUMBER | WS_BORDER | WS_TABSTOP, 248, 181, 49, 24, FontKind::Dialog},
    {kIdDelaySpin, "msctls_updown32", "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     0, 0, 0, 0, FontKind::Dialog},
    {kIdGroup, "BUTTON", "Transition Effects", BS_GROUPBOX, 24, 47, 297, 113, FontKind::Dialog},
    {kIdTrackSpeed, "msctls_trackbar32", "", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 24 + 27, 47 + 61, 190, 30,
     FontKind::Dialog},
    {kIdTrackEffect, "BUTTON", "Use Transition Effects", BS_AUTOCHECKBOX | WS_TABSTOP, 24 + 40, 47 + 24, 177, 17,
     FontKind::SystemBold11},
    {kIdTrackLabel, "STATIC", "50", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 24 + 224, 47 + 69, 14, 15,
     FontKind::Dialog},
    {kIdSlow, "STATIC", "Slow", SS_LEFT, 24 + 34, 47 + 90, 27, 14, FontKind::ArialBold11, true},
    {kIdFast, "STATIC", "Fast", SS_LEFT, 24 + 185, 47 + 90, 23, 14, FontKind::ArialBold11, true},
    {kIdEffectsNote, "STATIC", "(The special effects between pictures)", SS_LEFT, 24 + 62, 47 + 40, 189, 14,
     FontKind::Arial11, true},
    {kIdAbout, "BUTTON", "&About", BS_PUSHBUTTON | WS_TABSTOP, 336, 62, 75, 25, FontKind::Dialog},
    {kIdCaptions, "BUTTON", "Show Captions", BS_AUTOCHECKBOX, 40, 214, 113, 17, FontKind::Dialog},
    {kIdOrder, "BUTTON", "&Order Form", BS_PUSHBUTTON | WS_TABSTOP, 331, 181, 81, 25, FontKind::Dialog},
    {kIdReadme, "BUTTON", "&Readme", BS_PUSHBUTTON | WS_TABSTOP, 336, 118, 75, 25, FontKind::Dialog},
    {kIdMyPictures, "BUTTON", "&My Pictures...", BS_PUSHBUTTON | WS_TABSTOP, 331, 214, 81, 25, FontKind::Dialog},
    {kIdWeb, "BUTTON", "Click here to visit our Screensaver &Web Site", BS_OWNERDRAW | WS_TABSTOP, 11, 8, 401,
     25, FontKind::ArialBold12Blue},
    {kIdDelayLabel, "STATIC", "Delay between pictures (seconds)", SS_RIGHT, 41, 185, 193, 15, FontKind::Dialog, true},
    {kIdWarning, "STATIC", kLowColourWarning, SS_LEFT, 2, 286, 417, 57, FontKind::ArialBold11},
};

inline constexpr ControlLayout kAboutControls[] = {
    {kIdLogo, "STATIC", "LOGO", SS_BITMAP, 8 + 8, 8 + 8, 97, 38, FontKind::SansSerif11},
    {kIdProductName, "STATIC", "Dalvane Screensaver", SS_LEFT | SS_NOPREFIX, 8 + 112, 8 + 16, 194, 17,
     FontKind::TimesBold15, true},
    {kIdVersion, "STATIC", "Lite Version", SS_LEFT, 8 + 160, 8 + 40, 55, 13, FontKind::SansSerif11, true},
    {kIdRights, "STATIC", DALVANE_RIGHTS_NOTICE, SS_LEFT | SS_NOPREFIX, 8 + 8, 8 + 80, 217, 13,
     FontKind::SansSerif11, true},
    {kIdAddress, "STATIC", DALVANE_WEB_ADDRESS, SS_LEFT | SS_NOPREFIX, 8 + 8, 8 + 120, 150, 13,
     FontKind::SansSerifBold11, true},
    {kIdSave, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 111, 180, 75, 25, FontKind::SansSerif11},
};

}  // namespace dalvane::win32
