// The photo library page's controls at their pixel positions, as one table
// both front ends build their windows from.
#pragma once

#include <string_view>

namespace dalvane::core {

inline constexpr std::string_view kLibraryPageTitle = "My Pictures";
inline constexpr int kLibraryPageWidth = 401;
inline constexpr int kLibraryPageHeight = 328;

enum class PageControlId {
  SourceGroup,
  OwnPictures,
  MyFolder,
  FolderText,
  Browse,
  Subfolders,
  FitGroup,
  Fit,
  Fill,
  Stretch,
  CaptionGroup,
  CaptionNone,
  CaptionName,
  CaptionDate,
  CaptionPlace,
  CaptionDatePlace,
  Ok,
  Cancel,
};

enum class PageControlKind {
  Group,         // a captioned frame; holds the controls after it that lie within it
  Radio,         // one of the choices of its group
  CheckBox,
  TextField,
  Button,
  OkButton,      // the default button (Enter), with the OK glyph
  CancelButton,  // the cancel button (Esc), with the Cancel glyph
};

struct PageControl {
  PageControlId id;
  PageControlKind kind;
  const char* text;  // "&" marks the mnemonic
  int left, top, width, height;
};

// In tab order. Each group's radios follow it; the first radio of a group
// starts the group for the keyboard.
inline constexpr PageControl kLibraryPageControls[] = {
    {PageControlId::SourceGroup, PageControlKind::Group, "Pictures", 12, 8, 377, 118},
    {PageControlId::OwnPictures, PageControlKind::Radio, "&Dalvane's own pictures", 24, 26, 240, 18},
    {PageControlId::MyFolder, PageControlKind::Radio, "A &folder of mine:", 24, 48, 240, 18},
    {PageControlId::FolderText, PageControlKind::TextField, "", 42, 70, 254, 24},
    {PageControlId::Browse, PageControlKind::Button, "&Browse...", 304, 70, 75, 24},
    {PageControlId::Subfolders, PageControlKind::CheckBox, "Include &subfolders", 42, 100, 240, 18},
    {PageControlId::FitGroup, PageControlKind::Group, "Each picture", 12, 134, 182, 140},
    {PageControlId::Fit, PageControlKind::Radio, "F&it: the whole picture", 24, 152, 164, 18},
    {PageControlId::Fill, PageControlKind::Radio, "Fi&ll: the whole screen", 24, 178, 164, 18},
    {PageControlId::Stretch, PageControlKind::Radio, "S&tretch: to the width", 24, 204, 164, 18},
    {PageControlId::CaptionGroup, PageControlKind::Group, "Caption", 206, 134, 183, 140},
    {PageControlId::CaptionNone, PageControlKind::Radio, "N&one", 218, 152, 164, 18},
    {PageControlId::CaptionName, PageControlKind::Radio, "&Name of the file", 218, 176, 164, 18},
    {PageControlId::CaptionDate, PageControlKind::Radio, "D&ate taken", 218, 200, 164, 18},
    {PageControlId::CaptionPlace, PageControlKind::Radio, "&Place taken", 218, 224, 164, 18},
    {PageControlId::CaptionDatePlace, PageControlKind::Radio, "Dat&e and place", 218, 248, 164, 18},
    {PageControlId::Ok, PageControlKind::OkButton, "OK", 206, 288, 86, 30},
    {PageControlId::Cancel, PageControlKind::CancelButton, "&Cancel", 303, 288, 86, 30},
};

}  // namespace dalvane::core
