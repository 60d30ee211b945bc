#include "saver/core/settings/DialogModel.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

TEST(SpinEdit, ClampsOnSetAndReadsBadTextAsTheMinimum) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"5", 5}, Case{"0", 1}, Case{"25", 10}, Case{"-3", 1}, Case{"abc", 1},
                        Case{"", 1}, Case{"7x", 1}, Case{" 4", 4}}) {
    SpinEdit spin(1, 10, 8);
    spin.SetText(c.text);
    EXPECT_EQ(spin.Value(), c.value) << "text '" << c.text << "'";
  }
  SpinEdit spin(1, 10, 8);
  spin.SetValue(0);
  EXPECT_EQ(spin.Text(), "1");
  spin.SetValue(11);
  EXPECT_EQ(spin.Text(), "10");
}

TEST(DialogModel, TrackLabelIsThePositionDividedByThree) {
  struct Case {
    int position;
    const char* label;
  };
  for (const Case& c : {Case{200, "66"}, Case{3, "1"}, Case{300, "100"}, Case{1, "1"}, Case{1000, "100"},
                        Case{5, "1"}, Case{150, "50"}}) {
    DialogModel dialog;
    dialog.SetTrackSpeed(c.position);
    EXPECT_EQ(dialog.TrackLabel(), c.label) << "position " << c.position;
  }
}

TEST(DialogModel, TransitionsSwitchEnablesTheSpeedControls) {
  DialogModel dialog;
  EXPECT_TRUE(dialog.SpeedControlsEnabled());
  dialog.SetTrackEffect(false);
  EXPECT_FALSE(dialog.SpeedControlsEnabled());
  dialog.SetTrackEffect(true);
  EXPECT_TRUE(dialog.SpeedControlsEnabled());
}

TEST(DialogModel, CaptionsBoxStartsHiddenAndUnchecked) {
  const DialogModel dialog;
  EXPECT_FALSE(dialog.Captions().visible);
  EXPECT_FALSE(dialog.Captions().checked);
}

}  // namespace
}  // namespace dalvane::core
