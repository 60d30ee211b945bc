/*
 * Checks how settings travel between an INI text and a DialogModel, with a MemoryStore standing in
 * for the disk. Most tests put text in the store, load it into a model, perhaps change the model,
 * save through a second IniFile and then look at both the store's text and the model. The store is
 * shared by reference, so its text and save count show what loading and saving did. SaveSettings
 * answers nullopt when it went through and a message when a write was refused.
 */
#include "saver/core/settings/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/unit/saver/core/Fakes.h"
#include "saver/core/settings/IniText.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;

// Builds a new model on each call, so calling it again on the same store is a true reload with
// nothing carried over from the earlier model.
DialogModel Loaded(MemoryStore& store) {
  DialogModel dialog;
  LoadSettings(dialog, IniFile(store, "Dalvane.INI"));
  return dialog;
}

TEST(LoadSettings, MissingFileGivesTheDefaultsAndCreatesNothing) {
  MemoryStore store;
  const DialogModel dialog = Loaded(store);
  EXPECT_EQ(dialog.spnSpeed.Value(), 8);
  EXPECT_TRUE(dialog.TrackEffect().checked);
  EXPECT_TRUE(dialog.SpeedControlsEnabled());
  EXPECT_EQ(dialog.TrackSpeed().Position(), 150);
  EXPECT_EQ(dialog.TrackLabel(), "50");
  EXPECT_FALSE(dialog.Captions().checked);
  EXPECT_EQ(dialog.captionsValue, "");
  EXPECT_EQ(dialog.imageDir, DefaultImageDir());
  EXPECT_FALSE(DefaultImageDir().empty());
  // Loading alone must not write, so a missing file stays missing until the first save.
  EXPECT_EQ(store.saveCount, 0);
}

// The inputs are the raw text after the equals sign, since the cases include hexadecimal,
// non-numeric and empty values.
struct NumberCase {
  const char* delay;
  const char* speed;
  int expectedDelay;
  int expectedSpeed;
  const char* expectedLabel;
};

// Must stay in the namespace of NumberCase: gtest finds it by argument-dependent lookup and would
// otherwise print the struct's bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << "Delay=" << c.delay << " Speed=" << c.speed; }


class LoadNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LoadNumbers, AreClampedOrDefaulted) {
  MemoryStore store(std::string("[Config]\nDelay=") + GetParam().delay + "\nSpeed=" + GetParam().speed + "\n");
  const DialogModel dialog = Loaded(store);
  EXPECT_EQ(dialog.spnSpeed.Value(), GetParam().expectedDelay);
  EXPECT_EQ(dialog.TrackSpeed().Position(), GetParam().expectedSpeed);
  EXPECT_EQ(dialog.TrackLabel(), GetParam().expectedLabel);
}

// Delay is held to 1..10 and Speed to 3..300, while unreadable or empty text gives the defaults 8
// and 150. "0x5" and "$A" are read as hexadecimal, 5 and 10; "abc" has no prefix and so becomes 8,
// not a clamped 10. The label is a third of the position, rounded down: 200 gives 66.
INSTANTIATE_TEST_SUITE_P(Table, LoadNumbers,
                         ::testing::Values(NumberCase{"0", "1", 1, 3, "1"}, NumberCase{"25", "1000", 10, 300, "100"},
                                           NumberCase{"abc", "-5", 8, 3, "1"}, NumberCase{"0x5", "", 5, 150, "50"},
                                           NumberCase{"$A", "200", 10, 200, "66"},
                                           NumberCase{"3", "12", 3, 12, "4"}));

// The marker keeps an absent key apart from one that is there with an empty value, which comes
// back as "".
std::string ValueIn(const MemoryStore& store, std::string_view key) {
  return FindIniValue(store.text, "Config", key).value_or("<missing>");
}

TEST(LoadSettings, OnlyTheExactTrueChecksTransitions) {
  // The empty value matters here: a key that is present but empty means unchecked, whereas an
  // absent key means the default, checked.
  for (const char* value : {"true", "TRUE", "True x", "Yes", "", "False"}) {
    MemoryStore store(std::string("[Config]\nEffects=") + value + "\n");
    EXPECT_FALSE(Loaded(store).TrackEffect().checked) << "'" << value << "'";
  }
  MemoryStore exact("[Config]\nEffects=True\n");
  EXPECT_TRUE(Loaded(exact).TrackEffect().checked);
}

TEST(SaveSettings, LowerCaseTrueLoadsUncheckedAndSavesFalse) {
  MemoryStore store("[Config]\nEffects=true\n");
  DialogModel dialog = Loaded(store);
  EXPECT_FALSE(dialog.SpeedControlsEnabled());
  IniFile ini(store, "Dalvane.INI");
  ASSERT_EQ(SaveSettings(dialog, ini), std::nullopt);
  EXPECT_EQ(ValueIn(store, "Effects"), "False");
  EXPECT_EQ(dialog.effectsValue, "False");
}

TEST(SaveSettings, FirstSaveCreatesTheFileWithTheDefaults) {
  MemoryStore store;
  DialogModel dialog = Loaded(store);
  IniFile ini(store, "Dalvane.INI");
  ASSERT_EQ(SaveSettings(dialog, ini), std::nullopt);
  // Comparing the whole text also fixes the order of the keys and shows that no Captions line is
  // written.
  EXPECT_EQ(store.text, "[Config]\nDelay=8\nEffects=True\nSpeed=150\nImageDir=" + std::string(DefaultImageDir()) +
                            "\n");
}

TEST(SaveSettings, WritesTheLiveValues) {
  MemoryStore store;
  DialogModel dialog = Loaded(store);
  dialog.spnSpeed.SetText("not a number");
  dialog.SetTrackSpeed(42);
  dialog.SetTrackEffect(false);
  IniFile ini(store, "Dalvane.INI");
  ASSERT_EQ(SaveSettings(dialog, ini), std::nullopt);
  // Unreadable text in the live control is saved as the minimum, 1, unlike unreadable text in the
  // file, which loads as the default 8.
  EXPECT_EQ(ValueIn(store, "Delay"), "1");
  EXPECT_EQ(ValueIn(store, "Speed"), "42");
  EXPECT_EQ(ValueIn(store, "Effects"), "False");
  const DialogModel reloaded = Loaded(store);
  EXPECT_EQ(reloaded.spnSpeed.Value(), 1);
  EXPECT_EQ(reloaded.TrackSpeed().Position(), 42);
  EXPECT_FALSE(reloaded.TrackEffect().checked);
}

// Known keys are replaced where they stand, and the absent ones, Effects and Speed, are added at
// the end of the section with the file's own CRLF endings. An empty ImageDir is a value of its own
// and is not replaced by the default folder.
TEST(SaveSettings, KeepsForeignLinesAndTheHiddenCaptionsKey) {
  const std::string before =
      "; kept\r\n[Desktop]\r\nScreenSaveUsePassword=1\r\n\r\n[Config]\r\nCaptions=banana\r\nDelay=3\r\n"
      "Extra = keep me \r\nImageDir=\r\n";
  MemoryStore store(before);
  DialogModel dialog = Loaded(store);
  EXPECT_EQ(dialog.imageDir, "");
  EXPECT_EQ(dialog.captionsValue, "");
  IniFile ini(store, "Dalvane.INI");
  ASSERT_EQ(SaveSettings(dialog, ini), std::nullopt);
  EXPECT_EQ(store.text,
            "; kept\r\n[Desktop]\r\nScreenSaveUsePassword=1\r\n\r\n[Config]\r\nCaptions=banana\r\nDelay=3\r\n"
            "Extra = keep me \r\nImageDir=\r\nEffects=True\r\nSpeed=150\r\n");
  // Saving sets the model's captions text, yet the file's Captions line stays as it was.
  EXPECT_EQ(dialog.captionsValue, "False");
}

TEST(SaveSettings, RefusedWriteStopsAndKeepsEarlierKeys) {
  MemoryStore store("[Config]\nDelay=3\nEffects=True\nSpeed=30\n");
  DialogModel dialog = Loaded(store);
  dialog.spnSpeed.SetValue(6);
  dialog.SetTrackEffect(false);
  dialog.SetTrackSpeed(90);
  store.refuseFromSave = 2;  // Delay goes through, Effects is refused
  IniFile ini(store, "Dalvane.INI");
  EXPECT_EQ(SaveSettings(dialog, ini), "Unable to write to Dalvane.INI");
  // Each key is a save of its own. The count includes the refused one, so 2 means that Speed was
  // not attempted after Effects failed.
  EXPECT_EQ(store.saveCount, 2);
  EXPECT_EQ(store.text, "[Config]\nDelay=6\nEffects=True\nSpeed=30\n");
  // The model's texts are brought up to date even though the file still says Effects=True; a
  // failed save does not roll the model back.
  EXPECT_EQ(dialog.effectsValue, "False");
  EXPECT_EQ(dialog.captionsValue, "False");
  EXPECT_EQ(dialog.spnSpeed.Value(), 6);
}

// The folder is 2000 characters long and the model holds 1023 of them. Writing those back would
// destroy a path the user never touched, so the file's line must survive while the other keys are
// still saved.
TEST(SaveSettings, CutFolderIsNotWrittenBackCut) {
  const std::string longFolder = "/" + std::string(1999, 'd');
  const std::string before = "[Config]\nImageDir=" + longFolder + "\n";
  MemoryStore store(before);
  DialogModel dialog = Loaded(store);
  EXPECT_EQ(dialog.imageDir.size(), 1023u);
  IniFile ini(store, "Dalvane.INI");
  ASSERT_EQ(SaveSettings(dialog, ini), std::nullopt);
  EXPECT_EQ(ValueIn(store, "ImageDir"), longFolder);
  EXPECT_EQ(ValueIn(store, "Delay"), "8");
}

// A program run from its build tree leaves its own picture folder out of
// the file, so that an installed copy reading it later finds its own; any
// other folder, and every folder of an installed program, is written.
TEST(SaveSettings, BuildTreeLeavesItsOwnFolderOut) {
  struct Case {
    const char* name;
    std::string before;
    bool buildTree;
    std::string imageDir;                 // the folder the dialog holds at save
    // Holds nullopt when the key must be absent altogether, which an empty string would not
    // express.
    std::optional<std::string> written;   // ImageDir in the file afterwards
  };
  const std::string own = "/src/clone/build/run/resources/pictures";
  const Case cases[] = {
      {"installed: its own folder", "", false, own, own},
      {"build tree: its own folder", "", true, own, std::nullopt},
      {"build tree: an old line of its own folder goes", "[Config]\nImageDir=" + own + "\n", true, own, std::nullopt},
      {"build tree: another folder", "", true, "/srv/pictures", "/srv/pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore store(c.before);
    DialogModel dialog;
    LoadSettings(dialog, IniFile(store, "Dalvane.INI"), own);
    dialog.ownImageDirInBuildTree = c.buildTree;
    // Has to come after LoadSettings, which sets imageDir itself and would overwrite the case's
    // folder.
    dialog.imageDir = c.imageDir;
    IniFile ini(store, "Dalvane.INI");
    ASSERT_EQ(SaveSettings(dialog, ini), std::nullopt);
    EXPECT_EQ(FindIniValue(store.text, "Config", "ImageDir"), c.written);
    EXPECT_EQ(ValueIn(store, "Delay"), "8") << "the other keys are written as ever";
  }
}

// The folder in the file wins at load, but the model also remembers the program's own folder
// passed in, because UseOwnImageDir gets nothing but the model to restore it from.
TEST(UseOwnImageDir, BringsBackTheProgramsFolder) {
  MemoryStore store("[Config]\nImageDir=/gone/clone/build/run/resources/pictures\n");
  DialogModel dialog;
  LoadSettings(dialog, IniFile(store, "Dalvane.INI"), "/usr/share/dalvane/pictures");
  EXPECT_EQ(dialog.imageDir, "/gone/clone/build/run/resources/pictures");
  UseOwnImageDir(dialog);
  EXPECT_EQ(dialog.imageDir, "/usr/share/dalvane/pictures");
}

}  // namespace
}  // namespace dalvane::core
