// The settings dialog's rules and buttons on the core model, with a settings
// file in memory and a recording window and launcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "saver/core/settings/AtomicFileStore.h"
#include "saver/core/dialog/DialogActions.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {
namespace {

// Load looks at the exists flag and not at the text, so a test that fills in the text by hand must
// set the flag as well. A refused save leaves the text, the flag and the counter untouched.
class MemoryStore final : public TextStore {
 public:
  LoadedText Load() const override { return exists ? LoadedText{LoadStatus::Loaded, text} : LoadedText{}; }
  bool Save(std::string_view newText) override {
    if (refuse) return false;
    text = newText;
    exists = true;
    ++saves;
    return true;
  }
  std::string text;
  bool exists = false;
  bool refuse = false;
  int saves = 0;
};

// Writes each action down as a string in one list. Comparing the whole list then checks the order
// of the calls and also that nothing else happened, such as a close after an error.
struct RecordingFrame final : DialogFrame {
  bool IsEightBitDisplay() const override { return eightBit; }
  void ShowLowColourWarning(int outerHeight) override { calls.push_back("warning " + std::to_string(outerHeight)); }
  void ShowError(const std::string& message) override { calls.push_back("error " + message); }
  void StartTestShow() override { calls.push_back("test"); }
  void ShowAboutBox() override { calls.push_back("about"); }
  void ShowLibraryPage() override { calls.push_back("library page"); }
  void Close() override { calls.push_back("close"); }
  bool eightBit = false;
  std::vector<std::string> calls;
};

// A folder change is recorded even when it fails, so a test can tell an attempt that was turned
// down from one that was not made.
struct RecordingLauncher final : Launcher {
  bool ChangeDirectory(const std::string& folder) override {
    calls.push_back("cd " + folder);
    return folderExists;
  }
  void OpenDocument(const std::string& document) override { calls.push_back("open " + document); }
  void OpenAddress(const std::string& address) override { calls.push_back("open " + address); }
  bool folderExists = true;
  std::vector<std::string> calls;
};

class DialogActionsTest : public ::testing::Test {
 protected:
  // The store is still empty at this point, so the model starts from the defaults. A test that
  // later changes the store's text does not change the model with it.
  DialogActionsTest() {
    IniFile ini(store, "Dalvane.INI");
    LoadSettings(model, ini);
  }

  // Each call makes a new object over the fixture's members. Its effects are read back from the
  // model, the store and the recorders, so it need not outlive the statement.
  DialogActions Actions() { return DialogActions(model, live, frame, launcher, store, "https://example.org/saver"); }

  MemoryStore store;
  DialogModel model;
  // Has to be declared after the model, because members are initialised in order of declaration
  // and this one is built from it.
  LiveDialogSettings live{model};
  RecordingFrame frame;
  RecordingLauncher launcher;
};

TEST(DialogModelTest, TrackLabelShowsPositionDividedByThree) {
  struct Case {
    int position;
    const char* label;
  };
  // The division drops the remainder, so 200 gives 66 and 5 gives 1. Positions outside 3 to 300
  // are first brought to the nearer end: 1000 becomes 300 and shows 100, while -5 becomes 3 and
  // shows 1.
  for (const Case& c : {Case{3, "1"}, Case{200, "66"}, Case{300, "100"}, Case{5, "1"}, Case{1000, "100"},
                        Case{-5, "1"}}) {
    DialogModel model;
    model.SetTrackSpeed(c.position);
    EXPECT_EQ(model.TrackLabel(), c.label) << c.position;
  }
}

TEST(DialogModelTest, TransitionsSwitchEnablesTheSpeedControls) {
  DialogModel model;
  EXPECT_TRUE(model.SpeedControlsEnabled());
  model.SetTrackEffect(false);
  EXPECT_FALSE(model.SpeedControlsEnabled());
  model.SetTrackEffect(true);
  EXPECT_TRUE(model.SpeedControlsEnabled());
  model.SetTrackEffect(false);
  // Activation applies the rule again from the box as it stands.
  model.FormActivate();
  EXPECT_FALSE(model.SpeedControlsEnabled());
}

TEST_F(DialogActionsTest, SaveWritesTheValuesOnScreenAndCloses) {
  model.spnSpeed.SetValue(3);
  model.SetTrackSpeed(200);
  model.SetTrackEffect(false);
  Actions().SaveClick();
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  // Reads the values back through a second IniFile on the same store. The fallbacks of 0 and the
  // empty text differ from the expected values, so a key that was not written fails the test.
  IniFile ini(store, "Dalvane.INI");
  EXPECT_EQ(ini.ReadInteger("Config", "Delay", 0), 3);
  EXPECT_EQ(ini.ReadInteger("Config", "Speed", 0), 200);
  EXPECT_EQ(ini.ReadString("Config", "Effects", "").text, "False");
}

TEST_F(DialogActionsTest, RefusedSaveShowsTheErrorAndKeepsTheDialog) {
  store.refuse = true;
  model.spnSpeed.SetValue(4);
  Actions().SaveClick();
  // The list holds the error and nothing more, which proves that the dialog was not closed.
  EXPECT_EQ(frame.calls, std::vector<std::string>{"error Unable to write to Dalvane.INI."});
  EXPECT_FALSE(store.exists);
  // The user's values stay on screen.
  EXPECT_EQ(model.spnSpeed.Value(), 4);
}

TEST_F(DialogActionsTest, CancelClosesWithoutWriting) {
  model.spnSpeed.SetValue(2);
  Actions().CancelClick();
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(store.saves, 0);
}

TEST_F(DialogActionsTest, TestRunUsesUnsavedValuesAndShowClearsTestMode) {
  // The file says 8 and the screen says 3, so the delay read below shows which of the two the test
  // run takes.
  store.text = "[Config]\nDelay=8\n";
  store.exists = true;
  model.spnSpeed.SetValue(3);
  DialogActions actions = Actions();
  actions.TestClick();
  EXPECT_EQ(frame.calls, std::vector<std::string>{"test"});
  EXPECT_TRUE(live.TestMode());
  EXPECT_EQ(live.DelaySeconds(), 3);
  // The test run must work without saving, so the file's text is still the old one.
  EXPECT_EQ(store.text, "[Config]\nDelay=8\n");
  // Showing the dialog again is what ends the test run. The same actions object is kept for both
  // steps.
  actions.FormShow();
  EXPECT_FALSE(live.TestMode());
}

TEST_F(DialogActionsTest, LowColourWarningOnlyOnEightBitDisplays) {
  for (const bool eightBit : {false, true}) {
    // The frame is shared by both rounds, so calls left from the first would spoil the second
    // comparison.
    frame.calls.clear();
    frame.eightBit = eightBit;
    Actions().FormShow();
    const std::vector<std::string> expected =
        eightBit ? std::vector<std::string>{"warning 380"} : std::vector<std::string>{};
    EXPECT_EQ(frame.calls, expected) << eightBit;
  }
}

TEST_F(DialogActionsTest, DocumentsOpenFromThePictureFolderAndWebOpensTheAddress) {
  model.imageDir = "/srv/pictures";
  DialogActions actions = Actions();
  actions.OrderFormClick();
  actions.ReadmeClick();
  actions.WebClick();
  // Each document click enters the picture folder anew, since the documents are opened by bare
  // name. The address needs no folder and is opened directly.
  EXPECT_EQ(launcher.calls, (std::vector<std::string>{"cd /srv/pictures", "open OrderForm.rtf", "cd /srv/pictures",
                                                      "open Readme.doc", "open https://example.org/saver"}));
}

TEST_F(DialogActionsTest, DocumentsOfAFolderThatCannotBeEnteredStayClosed) {
  // The bare name would otherwise open whatever file of that name lies in
  // the folder that happens to be current.
  model.imageDir = "/no/such/folder";
  launcher.folderExists = false;
  DialogActions actions = Actions();
  actions.OrderFormClick();
  actions.ReadmeClick();
  EXPECT_EQ(launcher.calls, (std::vector<std::string>{"cd /no/such/folder", "cd /no/such/folder"}));
}

TEST(SettingsFileTest, FolderInTheFilesPlaceIsUnreadableAndNeverReplaced) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dalvane-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  const std::filesystem::path file = folder / "Dalvane.INI";
  // Creates a directory at the very path where the settings file belongs, so the path exists but
  // cannot be read or replaced as a file.
  std::filesystem::create_directories(file);
  AtomicFileStore store(file);
  EXPECT_EQ(store.Load().status, LoadStatus::Unreadable);
  DialogModel model;
  IniFile ini(store, "Dalvane.INI");
  LoadSettings(model, ini);
  // An unreadable file loads like a missing key would: the delay falls back to its default of 8.
  EXPECT_EQ(model.spnSpeed.Value(), 8);
  // The message comes back without a final full stop; the dialog's own error text carries one.
  EXPECT_EQ(SaveSettings(model, ini), std::optional<std::string>("Unable to write to Dalvane.INI"));
  EXPECT_TRUE(std::filesystem::is_directory(file));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dalvane::core
