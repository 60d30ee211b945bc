// The settings dialog's table: every control within the dialog (the warning
// within the taller low-colour one), the group's controls within the group box.
#include "saver/core/dialog/DialogLayout.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dalvane::core
