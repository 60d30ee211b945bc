// The About box's controls at their pixel positions, as the table the box is
// built from, and the Win32 words of both dialogs' controls (the settings
// dialog's places are the core's table).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "saver/core/places/GeoNames.h"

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
  kIdPlacesCredit,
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

inline constexpr int kAboutClientWidth = 329;
inline constexpr int kAboutClientHeight = 213;
inline constexpr RECT kAboutPanel{8, 8, 8 + 313, 8 + 161};

// About box children sit at their offsets within the panel (8, 8).
inline constexpr ControlLayout kAboutControls[] = {
    {kIdLogo, "STATIC", "LOGO", SS_BITMAP, 8 + 8, 8 + 8, 97, 38, FontKind::SansSerif11},
    {kIdProductName, "STATIC", "Dalvane Screensaver", SS_LEFT | SS_NOPREFIX, 8 + 112, 8 + 16, 194, 17,
     FontKind::TimesBold15, true},
    {kIdVersion, "STATIC", "Lite Version", SS_LEFT, 8 + 160, 8 + 40, 55, 13, FontKind::SansSerif11, true},
    {kIdRights, "STATIC", DALVANE_RIGHTS_NOTICE, SS_LEFT | SS_NOPREFIX, 8 + 8, 8 + 80, 217, 13,
     FontKind::SansSerif11, true},
    {kIdAddress, "STATIC", DALVANE_WEB_ADDRESS, SS_LEFT | SS_NOPREFIX, 8 + 8, 8 + 120, 150, 13,
     FontKind::SansSerifBold11, true},
    {kIdPlacesCredit, "STATIC", core::kGeoNamesCredit, SS_LEFT | SS_NOPREFIX, 8 + 8, 8 + 140, 297, 13,
     FontKind::SansSerif11, true},
    {kIdSave, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 111, 180, 75, 25, FontKind::SansSerif11},
};

}  // namespace dalvane::win32
