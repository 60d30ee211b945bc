// The settings dialog's controls at their pixel positions, in the design's
// order, and the order Tab visits them: the one table both front ends build
// their dialogs from. Positions are in the dialog's client area, those
// within the group box included.
#pragma once

#include <cstddef>
#include <iterator>

#include "effects/Geometry.h"

namespace dalvane::core {

enum class DialogControl {
  Save,
  Cancel,
  Test,
  Delay,          // the spin edit holding the delay
  Group,          // "Transition Effects", around the next six
  TrackSpeed,
  TrackEffect,
  TrackLabel,
  Slow,
  Fast,
  EffectsNote,
  About,
  Captions,       // hidden in this edition
  OrderForm,
  Readme,
  MyPictures,     // opens the photo library's page
  Web,
  DelayLabel,
  LowColourWarning,  // hidden but on a 256-colour display
};

enum class DialogFont {
  Dialog,       // Arial bold 12 pixels, for every control that names no other
  SystemBold11,
  ArialBold11,
  Arial11,
  ArialBold12,  // the web button's, in blue
};

enum class TextAlign { Left, Centre, Right };

struct ControlPlace {
  DialogControl control;
  const char* text;
  fx::Rect box;
  DialogFont font;
  TextAlign align = TextAlign::Left;
  // A label whose size follows its text where the font is wider than the
  // design's, growing away from the side it is aligned to.
  bool fitsText = false;
};

inline constexpr int kSettingsClientWidth = 421;
inline constexpr int kSettingsClientHeight = 299;

inline constexpr const char* kLowColourWarning =
    "Warning: This screensaver requires at least 16bit High Color, or True Color, and you are using 256 colors. "
    "You should press the Cancel button and make changes from the \"Settings\" tab of the Display Properties "
    "window which should be visible on your screen.";

// left, top, width, height as the dialog's design gives them.
constexpr fx::Rect DesignBox(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}
// A control of the group box, at its offset within the box.
constexpr fx::Rect InGroup(int left, int top, int width, int height) { return DesignBox(24 + left, 47 + top, width, height); }

inline constexpr ControlPlace kSettingsLayout[] = {
    {DialogControl::Save, "&Save Settings", DesignBox(17, 249, 128, 30), DialogFont::Dialog},
    {DialogControl::Cancel, "&Cancel", DesignBox(185, 249, 89, 30), DialogFont::Dialog},
    {DialogControl::Test, "&Test...", DesignBox(315, 249, 89, 30), DialogFont::Dialog},
    {DialogControl::Delay, "8", DesignBox(248, 181, 49, 24), DialogFont::Dialog},
    {DialogControl::Group, "Transition Effects", DesignBox(24, 47, 297, 113), DialogFont::Dialog},
    {DialogControl::TrackSpeed, "", InGroup(27, 61, 190, 30), DialogFont::Dialog},
    {DialogControl::TrackEffect, "Use Transition Effects", InGroup(40, 24, 177, 17), DialogFont::SystemBold11},
    {DialogControl::TrackLabel, "50", InGroup(224, 69, 14, 15), DialogFont::Dialog, TextAlign::Centre},
    {DialogControl::Slow, "Slow", InGroup(34, 90, 27, 14), DialogFont::ArialBold11, TextAlign::Left, true},
    {DialogControl::Fast, "Fast", InGroup(185, 90, 23, 14), DialogFont::ArialBold11, TextAlign::Left, true},
    {DialogControl::EffectsNote, "(The special effects between pictures)", InGroup(62, 40, 189, 14),
     DialogFont::Arial11, TextAlign::Left, true},
    {DialogControl::About, "&About", DesignBox(336, 62, 75, 25), DialogFont::Dialog},
    {DialogControl::Captions, "Show Captions", DesignBox(40, 214, 113, 17), DialogFont::Dialog},
    {DialogControl::OrderForm, "&Order Form", DesignBox(331, 181, 81, 25), DialogFont::Dialog},
    {DialogControl::Readme, "&Readme", DesignBox(336, 118, 75, 25), DialogFont::Dialog},
    {DialogControl::MyPictures, "&My Pictures...", DesignBox(331, 214, 81, 25), DialogFont::Dialog},
    {DialogControl::Web, "Click here to visit our Screensaver &Web Site", DesignBox(11, 8, 401, 25),
     DialogFont::ArialBold12},
    {DialogControl::DelayLabel, "Delay between pictures (seconds)", DesignBox(41, 185, 193, 15), DialogFont::Dialog,
     TextAlign::Right, true},
    {DialogControl::LowColourWarning, kLowColourWarning, DesignBox(2, 286, 417, 57), DialogFont::ArialBold11},
};

constexpr bool EveryControlOnceInOrder() {
  for (std::size_t i = 0; i < std::size(kSettingsLayout); ++i) {
    if (static_cast<std::size_t>(kSettingsLayout[i].control) != i) return false;
  }
  return true;
}
static_assert(std::size(kSettingsLayout) == static_cast<std::size_t>(DialogControl::LowColourWarning) + 1 &&
                  EveryControlOnceInOrder(),
              "one row a control, in the enum's order");

constexpr const ControlPlace& PlaceOf(DialogControl control) {
  return kSettingsLayout[static_cast<std::size_t>(control)];
}

// The controls Tab visits, as a reader meets them: top to bottom, and left
// to right along a row; the transition group's two controls where the group
// stands, the switch above the speed.
inline constexpr DialogControl kSettingsTabOrder[] = {
    DialogControl::Web,     DialogControl::TrackEffect, DialogControl::TrackSpeed, DialogControl::About,
    DialogControl::Readme,  DialogControl::Delay,       DialogControl::OrderForm,  DialogControl::MyPictures,
    DialogControl::Save,    DialogControl::Cancel,      DialogControl::Test,
};

}  // namespace dalvane::core
