// The photo library page's controls at their pixel positions, as one table
// both front ends build their windows from.
#pragma once

#include <string_view>

namespace dalvane::core {

inline constexpr std::string_view kLibraryPageTitle = "My Pictures";
inline constexpr int kLibraryPageWidth = 401;
inline constexpr int kLibraryPageHeight = 424;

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
  Blurred,
  Pairs,
  CaptionGroup,
  CaptionNone,
  CaptionName,
  CaptionDate,
  CaptionPlace,
  CaptionDatePlace,
  TransitionGroup,
  Blocks,
  Crossfade,
  Mixed,
  MotionGroup,
  Still,
  PanZoom,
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

// In tab order: the groups as they are read, left to right and top to
// bottom, OK and Cancel last. Each group's radios follow it; the first radio
// of a group starts the group for the keyboard.
inline constexpr PageControl kLibraryPageControls[] = {
    {PageControlId::SourceGroup, PageControlKind::Group, "Pictures", 12, 8, 377, 118},
    {PageControlId::OwnPictures, PageControlKind::Radio, "&Dalvane's own pictures", 24, 26, 240, 18},
    {PageControlId::MyFolder, PageControlKind::Radio, "A &folder of mine:", 24, 48, 240, 18},
    {PageControlId::FolderText, PageControlKind::TextField, "", 42, 70, 254, 24},
    {PageControlId::Browse, PageControlKind::Button, "&Browse...", 304, 70, 75, 24},
    {PageControlId::Subfolders, PageControlKind::CheckBox, "Include &subfolders", 42, 100, 240, 18},
    {PageControlId::FitGroup, PageControlKind::Group, "Each picture", 12, 134, 194, 140},
    {PageControlId::Fit, PageControlKind::Radio, "F&it: the whole picture", 24, 152, 176, 18},
    {PageControlId::Fill, PageControlKind::Radio, "Fi&ll: the whole screen", 24, 176, 176, 18},
    {PageControlId::Stretch, PageControlKind::Radio, "S&tretch: to the width", 24, 200, 176, 18},
    {PageControlId::Blurred, PageControlKind::CheckBox, "Bl&urred photo in the bars", 24, 224, 176, 18},
    {PageControlId::Pairs, PageControlKind::CheckBox, "T&wo portraits side by side", 24, 248, 176, 18},
    {PageControlId::CaptionGroup, PageControlKind::Group, "Caption", 218, 134, 171, 140},
    {PageControlId::CaptionNone, PageControlKind::Radio, "N&one", 230, 152, 152, 18},
    {PageControlId::CaptionName, PageControlKind::Radio, "&Name of the file", 230, 176, 152, 18},
    {PageControlId::CaptionDate, PageControlKind::Radio, "D&ate taken", 230, 200, 152, 18},
    {PageControlId::CaptionPlace, PageControlKind::Radio, "&Place taken", 230, 224, 152, 18},
    {PageControlId::CaptionDatePlace, PageControlKind::Radio, "Dat&e and place", 230, 248, 152, 18},
    {PageControlId::TransitionGroup, PageControlKind::Group, "Next picture", 12, 282, 194, 92},
    {PageControlId::Blocks, PageControlKind::Radio, "Bloc&k patterns", 24, 300, 176, 18},
    {PageControlId::Crossfade, PageControlKind::Radio, "C&rossfade", 24, 324, 176, 18},
    {PageControlId::Mixed, PageControlKind::Radio, "&Mixed: each in turn", 24, 348, 176, 18},
    {PageControlId::MotionGroup, PageControlKind::Group, "While it stands", 218, 282, 171, 92},
    {PageControlId::Still, PageControlKind::Radio, "&Held still", 230, 300, 152, 18},
    {PageControlId::PanZoom, PageControlKind::Radio, "Slow pan and &zoom", 230, 324, 152, 18},
    {PageControlId::Ok, PageControlKind::OkButton, "OK", 206, 384, 86, 30},
    {PageControlId::Cancel, PageControlKind::CancelButton, "&Cancel", 303, 384, 86, 30},
};

}  // namespace dalvane::core
