// The settings dialog's table: every control within the dialog (the warning
// within the taller low-colour one), the group's controls within the group box.
#include "saver/core/dialog/DialogLayout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "saver/core/dialog/DialogActions.h"

namespace dalvane::core {
namespace {

TEST(DialogLayout, ControlsLieInTheDialogAndTheGroupsInTheGroupBox) {
  const fx::Rect client{0, 0, kSettingsClientWidth, kSettingsClientHeight};
  // The warning shows only in the taller low-colour dialog, below the rest.
  const fx::Rect lowColourClient{0, 0, kSettingsClientWidth, kLowColourDialogHeight};
  const fx::Rect group = PlaceOf(DialogControl::Group).box;
  for (const ControlPlace& place : kSettingsLayout) {
    const bool warning = place.control == DialogControl::LowColourWarning;
    EXPECT_TRUE(fx::Contains(warning ? lowColourClient : client, place.box)) << place.text;
    EXPECT_EQ(warning, place.box.bottom > client.bottom) << place.text;
  }
  for (DialogControl inside : {DialogControl::TrackSpeed, DialogControl::TrackEffect, DialogControl::TrackLabel,
                               DialogControl::Slow, DialogControl::Fast, DialogControl::EffectsNote}) {
    EXPECT_TRUE(fx::Contains(group, PlaceOf(inside).box)) << PlaceOf(inside).text;
  }
}

// Each control's text, box (left, top, width, height in the dialog's client
// area, the group's controls placed within the group box at 24, 47) and font,
// row by row as the dialog is designed.
struct DesignedControl {
  DialogControl control;
  const char* text;
  int left, top, width, height;
  DialogFont font;
};

constexpr DesignedControl kDesigned[] = {
    {DialogControl::Save, "&Save Settings", 17, 249, 128, 30, DialogFont::Dialog},
    {DialogControl::Cancel, "&Cancel", 185, 249, 89, 30, DialogFont::Dialog},
    {DialogControl::Test, "&Test...", 315, 249, 89, 30, DialogFont::Dialog},
    {DialogControl::Delay, "8", 248, 181, 49, 24, DialogFont::Dialog},
    {DialogControl::Group, "Transition Effects", 24, 47, 297, 113, DialogFont::Dialog},
    {DialogControl::TrackSpeed, "", 24 + 27, 47 + 61, 190, 30, DialogFont::Dialog},
    {DialogControl::TrackEffect, "Use Transition Effects", 24 + 40, 47 + 24, 177, 17, DialogFont::SystemBold11},
    {DialogControl::TrackLabel, "50", 24 + 224, 47 + 69, 14, 15, DialogFont::Dialog},
    {DialogControl::Slow, "Slow", 24 + 34, 47 + 90, 27, 14, DialogFont::ArialBold11},
    {DialogControl::Fast, "Fast", 24 + 185, 47 + 90, 23, 14, DialogFont::ArialBold11},
    {DialogControl::EffectsNote, "(The special effects between pictures)", 24 + 62, 47 + 40, 189, 14,
     DialogFont::Arial11},
    {DialogControl::About, "&About", 336, 62, 75, 25, DialogFont::Dialog},
    {DialogControl::Captions, "Show Captions", 40, 214, 113, 17, DialogFont::Dialog},
    {DialogControl::OrderForm, "&Order Form", 331, 181, 81, 25, DialogFont::Dialog},
    {DialogControl::Readme, "&Readme", 336, 118, 75, 25, DialogFont::Dialog},
    {DialogControl::Web, "Click here to visit our Screensaver &Web Site", 11, 8, 401, 25, DialogFont::ArialBold12},
    {DialogControl::DelayLabel, "Delay between pictures (seconds)", 41, 185, 193, 15, DialogFont::Dialog},
    {DialogControl::LowColourWarning,
     "Warning: This screensaver requires at least 16bit High Color, or True Color, and you are using 256 colors. "
     "You should press the Cancel button and make changes from the \"Settings\" tab of the Display Properties "
     "window which should be visible on your screen.",
     2, 286, 417, 57, DialogFont::ArialBold11},
    // The photo library's button, the one control the design does not have,
    // in the free place below Order Form.
    {DialogControl::MyPictures, "&My Pictures...", 331, 214, 81, 25, DialogFont::Dialog},
};

TEST(DialogLayout, EveryControlHasItsDesignedTextBoxAndFont) {
  EXPECT_EQ(std::size(kDesigned), std::size(kSettingsLayout));
  for (const DesignedControl& designed : kDesigned) {
    const ControlPlace& place = PlaceOf(designed.control);
    SCOPED_TRACE(designed.text);
    EXPECT_STREQ(place.text, designed.text);
    EXPECT_EQ(place.box, (fx::Rect{designed.left, designed.top, designed.left + designed.width,
                                   designed.top + designed.height}));
    EXPECT_EQ(place.font, designed.font);
  }
  // The speed's label is centred; the delay's is right-aligned; the rest keep their side.
  EXPECT_EQ(PlaceOf(DialogControl::TrackLabel).align, TextAlign::Centre);
  EXPECT_EQ(PlaceOf(DialogControl::DelayLabel).align, TextAlign::Right);
}

// Tab goes as one reads: each control of the order starts lower than the one
// before it, or on the same line further right; the group's controls count
// at the group's place and keep their own order within it.
TEST(DialogLayout, TabGoesTopToBottomLeftToRight) {
  const auto inGroup = [](DialogControl control) {
    return control == DialogControl::TrackEffect || control == DialogControl::TrackSpeed;
  };
  const auto place = [&](DialogControl control) {
    return inGroup(control) ? PlaceOf(DialogControl::Group).box : PlaceOf(control).box;
  };
  for (std::size_t i = 1; i < std::size(kSettingsTabOrder); ++i) {
    const DialogControl before = kSettingsTabOrder[i - 1], now = kSettingsTabOrder[i];
    SCOPED_TRACE(std::string(PlaceOf(before).text) + " then " + PlaceOf(now).text);
    if (inGroup(before) && inGroup(now)) {
      EXPECT_GT(PlaceOf(now).box.top, PlaceOf(before).box.top);
      continue;
    }
    const fx::Rect a = place(before), b = place(now);
    EXPECT_TRUE(b.top > a.top || (b.top == a.top && b.left > a.left));
  }
}

// Every control one can reach: the buttons, the delay, the switch and the
// speed; no label, no hidden box.
TEST(DialogLayout, TabVisitsEveryControlOneCanUseOnce) {
  const std::set<DialogControl> usable = {
      DialogControl::Save,      DialogControl::Cancel,     DialogControl::Test,   DialogControl::Delay,
      DialogControl::TrackSpeed, DialogControl::TrackEffect, DialogControl::About, DialogControl::OrderForm,
      DialogControl::Readme,    DialogControl::MyPictures, DialogControl::Web};
  const std::set<DialogControl> visited(std::begin(kSettingsTabOrder), std::end(kSettingsTabOrder));
  EXPECT_EQ(visited, usable);
  EXPECT_EQ(std::size(kSettingsTabOrder), usable.size());
}

// Each mnemonic letter names one control of the dialog.
TEST(DialogLayout, MnemonicsAreUnique) {
  std::set<char> letters;
  for (const ControlPlace& place : kSettingsLayout) {
    const std::string_view text = place.text;
    const std::size_t mark = text.find('&');
    if (place.control == DialogControl::TrackLabel || mark == std::string_view::npos) continue;
    ASSERT_LT(mark + 1, text.size()) << text;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[mark + 1])));
    EXPECT_TRUE(letters.insert(letter).second) << text;
  }
}

}  // namespace
}  // namespace dalvane::core
