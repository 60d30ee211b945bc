/*
 * Exercises the state behind the settings dialog: a spin box that holds free text, a track bar
 * with keyboard moves, and the model that derives a label and an enabled flag from them. Controls
 * take raw input, and the tests read back what that input comes to once limited to the control's
 * range. Each test builds its own objects, so the tests can run in any order.
 */
#include "saver/core/settings/DialogModel.h"

#include <gtest/gtest.h>

#include <string>

namespace dalvane::core {
namespace {

TEST(SpinEdit, ClampsOnSetAndReadsBadTextAsTheMinimum) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"5", 5}, Case{"0", 1}, Case{"25", 10}, Case{"-3", 1}, Case{"abc", 1},
                        Case{"", 1}, Case{"7x", 1}, Case{" 4", 4}}) {
    // The start value 8 is no case's expected result, so a SetText that did nothing would fail
    // every row.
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

// Leaving the delay's box shows what a save would write.
TEST(SpinEdit, SettlesToTheValueItStandsFor) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"99", "10"}, Case{"0", "1"}, Case{"-3", "1"}, Case{"abc", "1"}, Case{"", "1"},
                        Case{" 4", "4"}, Case{"0x5", "5"}, Case{"7", "7"}}) {
    SpinEdit spin(1, 10, 8);
    spin.SetText(c.typed);
    spin.Settle();
    EXPECT_EQ(spin.Text(), c.shown) << "typed '" << c.typed << "'";
    EXPECT_EQ(spin.Value(), std::stoi(c.shown));
  }
}

// The speed's track bar and its keys: from the middle to Fast in five
// pages, not 150 presses.
TEST(TrackBar, KeysMoveByStepsPagesAndToTheEnds) {
  struct Case {
    int from;
    TrackMove move;
    int to;
  };
  // One page is 30 positions, and moves stop at the ends of 3..300: 290 + 30 = 320 gives 300, and
  // 10 - 30 = -20 gives 3.
  const Case cases[] = {
      {150, TrackMove::StepToMax, 151},  {150, TrackMove::StepToMin, 149}, {300, TrackMove::StepToMax, 300},
      {3, TrackMove::StepToMin, 3},      {150, TrackMove::PageToMax, 180}, {150, TrackMove::PageToMin, 120},
      {290, TrackMove::PageToMax, 300},  {10, TrackMove::PageToMin, 3},    {150, TrackMove::ToMax, 300},
      {150, TrackMove::ToMin, 3},
  };
  for (const Case& c : cases) {
    const TrackBar bar(DialogModel::kSpeedMin, DialogModel::kSpeedMax, c.from);
    EXPECT_EQ(bar.PositionAfter(c.move), c.to) << "from " << c.from << ", move " << static_cast<int>(c.move);
  }
  TrackBar bar(DialogModel::kSpeedMin, DialogModel::kSpeedMax, 150);
  int presses = 0;
  while (bar.Position() < DialogModel::kSpeedMax) {
    // PositionAfter only computes the target, so the loop must store it: 150, 180, 210, 240, 270,
    // 300. A page move that stalled below the maximum would keep this loop running forever.
    bar.SetPosition(bar.PositionAfter(TrackMove::PageToMax));
    ++presses;
  }
  EXPECT_EQ(presses, 5);
}

TEST(DialogModel, TrackLabelIsThePositionDividedByThree) {
  struct Case {
    int position;
    const char* label;
  };
  // The position is clamped before the whole-number division: 1 becomes 3 and shows 1, 1000
  // becomes 300 and shows 100, while 200 / 3 drops its remainder and shows 66.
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
