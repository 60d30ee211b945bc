// The photo library page on the core model: what it shows for a settings
// file, what its choices and OK write, and what stays as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "saver/core/dialog/LibraryPageActions.h"
#include "saver/core/dialog/LibraryPageLayout.h"
#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/IniText.h"
#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;
using Id = PageControlId;

// Stands in for the window around the page. Folder choosers are answered from the scripted
// `choices`, and each call is logged as one line of text, so a test can compare the whole
// exchange, order included, with a single vector.
struct RecordingPageFrame final : LibraryPageFrame {
  FolderChoice ChooseFolder(const std::string& startFolder) override {
    calls.push_back("choose from '" + startFolder + "'");
    // An unscripted chooser answers with a default FolderChoice, the same value ChoosingTheSource
    // uses as `cancelled`. Without this line, front() on an empty deque would be undefined
    // behaviour.
    if (choices.empty()) return {};
    const FolderChoice choice = choices.front();
    choices.pop_front();
    return choice;
  }
  void ShowError(const std::string& message) override { calls.push_back("error " + message); }
  void Close() override { calls.push_back("close"); }
  std::deque<FolderChoice> choices;
  std::vector<std::string> calls;
};

// A whole folder name on this system: Windows wants a drive as well.
std::string Abs(const std::string& path) {
#ifdef _WIN32
  // Only the drive is put in front and the slashes stay as they are: "/photos" becomes
  // "C:/photos".
  return "C:" + path;
#else
  return path;
#endif
}

// Folders that can be listed, files, and folders that cannot be read;
// nothing else exists.
struct FakeFolders final : FolderCheck {
  FolderState Check(const std::string& folder) override {
    // Logged before the answer is looked up, so a test can prove that no folder was checked at
    // all, as well as which one was.
    asked.push_back(folder);
    // Names are compared as exact strings, so "/photos/" would come out as Missing although
    // "/photos" is listed.
    if (readable.contains(folder)) return FolderState::Listable;
    if (files.contains(folder)) return FolderState::NotAFolder;
    if (unreadable.contains(folder)) return FolderState::Unreadable;
    return FolderState::Missing;
  }
  std::set<std::string> readable{Abs("/photos"), Abs("/home/me/Pictures"), Abs("/home/me")};
  std::set<std::string> files{Abs("/photos/beach.jpg")};
  std::set<std::string> unreadable{Abs("/root/secret")};
  std::vector<std::string> asked;
};

FolderChoice Chosen(std::string folder) { return {FolderChoice::Result::Chosen, std::move(folder)}; }

// Wires the page's actions to the fakes above and to a real model. Each TEST_F gets a new fixture,
// but the cases looped over inside one test share it, so whatever Open does not reset carries over
// from case to case.
class LibraryPageTest : public ::testing::Test {
 protected:
  // The page opened over this settings file.
  LibraryPageActions& Open(std::string file) {
    // Assigns into the store that `actions` was built with instead of making another. This also
    // puts saveCount back to 0 and clears refuseFromSave, so a refusal has to be set after Open.
    // The frame's log, the folders asked, showSettings and `dialog` are left as they were.
    store = MemoryStore(std::move(file));
    actions.PageShow();
    return actions;
  }
  // Returns the flags in the order the ids are given, so a table row can list its expected values
  // in that same order.
  std::vector<bool> Checked(std::initializer_list<Id> ids) const {
    std::vector<bool> checked;
    for (const Id id : ids) checked.push_back(model.State(id).checked);
    return checked;
  }

  MemoryStore store;
  LibraryPageModel model;
  RecordingPageFrame frame;
  FakeFolders folders;
  // "/before" occurs in none of the settings files used here, so a test that still finds it knows
  // the show's settings were not replaced.
  LibrarySettings showSettings{Abs("/before"), true, FitMode::Fit, CaptionMode::None};
  // The settings dialog's live settings, as the program loaded them.
  DialogModel dialog = [] {
    DialogModel loaded;
    // Both start out equal; a test that needs a picture folder left behind by another copy changes
    // imageDir alone.
    loaded.ownImageDir = loaded.imageDir = Abs("/usr/share/dalvane/pictures");
    return loaded;
  }();
  // Has to stay the last member: members are initialised in the order they are declared, and this
  // one is built from those above. The last argument is the home folder with the characters that
  // count as separators after "~".
  LibraryPageActions actions{model, frame, store, folders, showSettings, dialog, {Abs("/home/me"), "/"}};
};

// Opens each file without clicking anything, so the result is purely what PageShow made of the
// keys.
TEST_F(LibraryPageTest, ShowsTheFilesKeysWithTheirDefaults) {
  struct Case {
    const char* name;
    std::string file;
    PicturesFrom source;
    std::string folder;
    std::vector<bool> checked;  // Subfolders, Fit, Fill, Stretch, None, Name, Date, Place, DatePlace
  };
  // A missing key and an unknown word can differ. No Recursive line leaves Subfolders checked, but
  // "Recursive=yes" unchecks it. "Fit=Zoom" and "Caption=Title" do end up at the same choices as
  // missing keys, Fit and None. A "Folder=" line with nothing after it counts as own pictures, yet
  // its Fit=Stretch is still shown.
  const Case cases[] = {
      {"no file", "", PicturesFrom::Own, "", {true, true, false, false, true, false, false, false, false}},
      {"every key", "[Library]\nFolder=" + Abs("/photos") + "\nRecursive=False\nFit=Fill\nCaption=Date\n", PicturesFrom::Folder,
       Abs("/photos"), {false, false, true, false, false, false, true, false, false}},
      {"place", "[Library]\nFolder=" + Abs("/photos") + "\nCaption=Place\n", PicturesFrom::Folder, Abs("/photos"),
       {true, true, false, false, false, false, false, true, false}},
      {"date and place", "[Library]\nFolder=" + Abs("/photos") + "\nCaption=DatePlace\n", PicturesFrom::Folder,
       Abs("/photos"), {true, true, false, false, false, false, false, false, true}},
      {"unknown words", "[Library]\nFolder=" + Abs("/photos") + "\nRecursive=yes\nFit=Zoom\nCaption=Title\n",
       PicturesFrom::Folder, Abs("/photos"), {false, true, false, false, true, false, false, false, false}},
      {"empty folder", "[Library]\nFolder=\nFit=Stretch\n", PicturesFrom::Own, "",
       {true, false, false, true, true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.file);
    EXPECT_EQ(model.Source(), c.source);
    EXPECT_EQ(model.FolderText(), c.folder);
    // The two source buttons have to agree with Source(); exactly one of them is checked in each
    // case.
    EXPECT_EQ(model.State(Id::OwnPictures).checked, c.source == PicturesFrom::Own);
    EXPECT_EQ(model.State(Id::MyFolder).checked, c.source == PicturesFrom::Folder);
    EXPECT_EQ(Checked({Id::Subfolders, Id::Fit, Id::Fill, Id::Stretch, Id::CaptionNone, Id::CaptionName,
                       Id::CaptionDate, Id::CaptionPlace, Id::CaptionDatePlace}),
              c.checked);
  }
}

// The file names a folder in both rounds, so the greying is shown to follow the chosen source and
// not whether a folder is known.
TEST_F(LibraryPageTest, FolderControlsAreGreyedForDalvanesOwnPictures) {
  const Id library[] = {Id::FolderText, Id::Browse,      Id::Subfolders,  Id::FitGroup,    Id::Fit,
                        Id::Fill,       Id::Stretch,     Id::CaptionGroup, Id::CaptionNone, Id::CaptionName,
                        Id::CaptionDate, Id::CaptionPlace, Id::CaptionDatePlace};
  const Id always[] = {Id::SourceGroup, Id::OwnPictures, Id::MyFolder, Id::Ok, Id::Cancel};
  for (const PicturesFrom source : {PicturesFrom::Own, PicturesFrom::Folder}) {
    Open("[Library]\nFolder=" + Abs("/photos") + "\n");
    // Set on the model directly, which leaves the frame and its chooser out of this test.
    model.SetSource(source);
    for (const Id id : library) EXPECT_EQ(model.State(id).enabled, source == PicturesFrom::Folder);
    for (const Id id : always) EXPECT_TRUE(model.State(id).enabled);
  }
}

// Choosing where the pictures come from, with the chooser's answers scripted.
TEST_F(LibraryPageTest, ChoosingTheSource) {
  // One round opens `file`, clicks `click` once and lets the chooser answer from `choices`;
  // `calls` is the complete log expected, so an unexpected chooser or message fails the case too.
  struct Case {
    const char* name;
    std::string file;
    Id click;
    std::deque<FolderChoice> choices;
    PicturesFrom source;
    std::string folder;
    std::vector<std::string> calls;
  };
  const FolderChoice cancelled{};
  const FolderChoice unnamable{FolderChoice::Result::Unnamable, ""};
  // The file "" starts the page on own pictures, so the Browse rows that begin with it also show
  // that choosing a folder switches the source. "/home/me/Pictures/" is trimmed to
  // "/home/me/Pictures", while "/" is kept, as trimming it would leave no folder name.
  const Case cases[] = {
      {"folder with none yet opens the chooser", "", Id::MyFolder, {Chosen(Abs("/photos"))}, PicturesFrom::Folder,
       Abs("/photos"), {"choose from ''"}},
      {"chooser cancelled leaves the field to type in", "", Id::MyFolder, {cancelled}, PicturesFrom::Folder, "",
       {"choose from ''"}},
      {"unnamable folder is not taken", "", Id::MyFolder, {unnamable}, PicturesFrom::Folder, "",
       {"choose from ''", "error " + std::string(kFolderNotKeptMessage)}},
      {"a folder already named needs no chooser", "[Library]\nFolder=" + Abs("/photos") + "\n", Id::MyFolder, {},
       PicturesFrom::Folder, Abs("/photos"), {}},
      {"own pictures keep the folder's text", "[Library]\nFolder=" + Abs("/photos") + "\n", Id::OwnPictures, {},
       PicturesFrom::Own, Abs("/photos"), {}},
      {"browse opens at the folder and chooses it", "[Library]\nFolder=" + Abs("/photos") + "\n", Id::Browse,
       {Chosen(Abs("/home/me/Pictures"))}, PicturesFrom::Folder, Abs("/home/me/Pictures"), {"choose from '" + Abs("/photos") + "'"}},
      {"a chosen folder loses its trailing separator", "", Id::Browse, {Chosen(Abs("/home/me/Pictures/"))},
       PicturesFrom::Folder, Abs("/home/me/Pictures"), {"choose from ''"}},
      {"the root keeps its own", "", Id::Browse, {Chosen("/")}, PicturesFrom::Folder, "/", {"choose from ''"}},
      {"browse cancelled changes nothing", "[Library]\nFolder=" + Abs("/photos") + "\n", Id::Browse, {cancelled},
       PicturesFrom::Folder, Abs("/photos"), {"choose from '" + Abs("/photos") + "'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log outlives a case and must be emptied here. The queue is replaced whole, so an answer
    // that an earlier case did not use cannot reach this one.
    frame.calls.clear();
    frame.choices = c.choices;
    Open(c.file).Clicked(c.click);
    EXPECT_EQ(model.Source(), c.source);
    EXPECT_EQ(model.FolderText(), c.folder);
    EXPECT_EQ(frame.calls, c.calls);
    EXPECT_EQ(store.saveCount, 0) << "nothing is written before OK";
  }
}

// OK with a folder that will not do: the page stays open with a reason,
// the file and the show's settings stay as they were.
TEST_F(LibraryPageTest, OkRefusesAFolderThatWillNotDo) {
  // Each folder is typed, not browsed for, and `error` is the full text the page must show for it.
  struct Case {
    const char* name;
    std::string folder;
    std::string error;
  };
  // The line break would end the Folder value early and start a [Desktop] section in the file. The
  // long name has 1 + 1023 = 1024 characters. Neither row has a drive, so for both to get the same
  // message on Windows, this check has to come before the one for a whole folder name.
  const Case cases[] = {
      {"none", "", std::string(kNoFolderMessage)},
      {"relative", "Pictures",
       "\"Pictures\" is not a whole folder name. Choose the folder with Browse..., or type its full path."},
      {"does not exist", Abs("/gone"),
       "The folder \"" + Abs("/gone") + "\" does not exist. Choose another folder, or Dalvane's own pictures."},
      {"cannot be read", Abs("/root/secret"),
       "The folder \"" + Abs("/root/secret") + "\" cannot be read. Choose another folder, or Dalvane's own pictures."},
      {"a file", Abs("/photos/beach.jpg"),
       "\"" + Abs("/photos/beach.jpg") + "\" is not a folder. Choose a folder, or Dalvane's own pictures."},
      {"another user's home", "~ann/Pictures",
       "\"~ann/Pictures\" is not a whole folder name. Choose the folder with Browse..., or type its full path."},
      {"line break", "/photos\n[Desktop]", std::string(kFolderNotKeptMessage)},
      {"too long to read back", "/" + std::string(1023, 'p'), std::string(kFolderNotKeptMessage)},
  };
  // Starts from a good folder and an unrelated key, so that any write, even a partial one, would
  // change the text compared below.
  const std::string file = "[Config]\nDelay=5\n[Library]\nFolder=" + Abs("/photos") + "\nFit=Fill\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.calls.clear();
    Open(file);
    actions.FolderTyped(c.folder);
    // Clicking MyFolder would open the chooser in the row without a folder and add a line to the
    // log, so the source is set on the model.
    model.SetSource(PicturesFrom::Folder);
    actions.Clicked(Id::Ok);
    EXPECT_EQ(frame.calls, std::vector<std::string>{"error " + c.error});
    // No save was even tried: the folder is judged before anything is written.
    EXPECT_EQ(store.saveCount, 0);
    EXPECT_EQ(store.text, file);
    EXPECT_EQ(showSettings.folder, Abs("/before"));
  }
}

// Follows a full visit: the chooser supplies the folder, one click turns Subfolders from its
// default True to False, Fill and Date replace Fit and None, and OK writes the result.
TEST_F(LibraryPageTest, OkWritesTheChoicesInOneSaveAndTheShowTakesThem) {
  // These two sections must come through unchanged, ImageDir included, as the source ends up being
  // a folder. [Library] is not there yet and is added at the end.
  Open("[Config]\nDelay=5\nImageDir=/srv/pictures\n[Desktop]\nScreenSaveUsePassword=1\n");
  frame.choices = {Chosen(Abs("/photos"))};
  for (const Id id : {Id::MyFolder, Id::Subfolders, Id::Fill, Id::CaptionDate, Id::Ok}) actions.Clicked(id);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"choose from ''", "close"}));
  // The four keys go out together, so a refused write cannot leave the file with only some of
  // them.
  EXPECT_EQ(store.saveCount, 1);
  EXPECT_EQ(store.text,
            "[Config]\nDelay=5\nImageDir=/srv/pictures\n[Desktop]\nScreenSaveUsePassword=1\n"
            "[Library]\nFolder=" + Abs("/photos") + "\nRecursive=False\nFit=Fill\nCaption=Date\n");
  // The folder is checked once, on OK; choosing it asked nothing.
  EXPECT_EQ(folders.asked, std::vector<std::string>{Abs("/photos")});
  EXPECT_TRUE((showSettings == LibrarySettings{Abs("/photos"), false, FitMode::Fill, CaptionMode::Date}));
}

// The two place choices are written with the words the show reads.
TEST_F(LibraryPageTest, PlaceChoicesAreWrittenAndTaken) {
  for (const auto& [id, word, mode] : {std::tuple(Id::CaptionPlace, "Place", CaptionMode::Place),
                                       std::tuple(Id::CaptionDatePlace, "DatePlace", CaptionMode::DatePlace)}) {
    // Starting from Caption=Name makes both rounds a real change, and lets the test see the old
    // choice being unchecked.
    Open("[Library]\nFolder=" + Abs("/photos") + "\nCaption=Name\n");
    actions.Clicked(id);
    EXPECT_TRUE(model.State(id).checked);
    EXPECT_FALSE(model.State(Id::CaptionName).checked);
    actions.Clicked(Id::Ok);
    // A key already in the file is rewritten where it stands, so Caption stays second; the missing
    // Recursive and Fit are appended after it.
    EXPECT_EQ(store.text, "[Library]\nFolder=" + Abs("/photos") + "\nCaption=" + word + "\nRecursive=True\nFit=Fit\n");
    EXPECT_EQ(showSettings.caption, mode);
  }
}

// Own pictures are stored as an empty Folder, while the other three keys keep their values for the
// next time a folder is chosen. ImageDir is written as well, in a [Config] section added for it.
TEST_F(LibraryPageTest, OkWithOwnPicturesEmptiesTheFolderAndChecksNothing) {
  Open("[Library]\nFolder=" + Abs("/gone") + "\nRecursive=False\nFit=Stretch\nCaption=Name\n");
  actions.Clicked(Id::OwnPictures);
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(store.text, "[Library]\nFolder=\nRecursive=False\nFit=Stretch\nCaption=Name\n"
                        "[Config]\nImageDir=" + Abs("/usr/share/dalvane/pictures") + "\n");
  // "/gone" would be reported as missing if it were checked, so OK must skip the check when the
  // folder is not going to be used.
  EXPECT_TRUE(folders.asked.empty());
  EXPECT_FALSE(showSettings.Enabled());
}

// A picture folder left behind by a copy that is gone (a build tree that was
// removed) comes back to the program's own with "Dalvane's own pictures":
// in the file at once, and in the dialog's live settings for a Test run and
// a later Save Settings.
TEST_F(LibraryPageTest, OwnPicturesSetThePictureFolderBack) {
  // An empty `inFile` means that the ImageDir line must be gone from the file, not merely left
  // without a value.
  struct Case {
    const char* name;
    Id source;
    bool buildTree;
    std::optional<std::string> inFile;  // ImageDir in the file afterwards
    std::string live;                   // and in the dialog
  };
  const std::string stranded = Abs("/home/me/clone/build/run/resources/pictures");
  const std::string own = Abs("/usr/share/dalvane/pictures");
  const Case cases[] = {
      {"installed program", Id::OwnPictures, false, own, own},
      {"build tree: the line goes", Id::OwnPictures, true, std::nullopt, own},
      {"a folder of mine leaves it alone", Id::MyFolder, false, stranded, stranded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both fields are set again in each round because OK changes the dialog: the first case leaves
    // imageDir at the program's own folder.
    dialog.imageDir = stranded;
    dialog.ownImageDirInBuildTree = c.buildTree;
    Open("[Config]\nDelay=5\nImageDir=" + stranded + "\n[Library]\nFolder=" + Abs("/photos") + "\n");
    actions.Clicked(c.source);
    actions.Clicked(Id::Ok);
    // The log is not emptied between the cases, so only its latest entry is compared.
    EXPECT_EQ(frame.calls.back(), "close");
    EXPECT_EQ(FindIniValue(store.text, "Config", "ImageDir"), c.inFile);
    EXPECT_EQ(FindIniValue(store.text, "Config", "Delay"), "5");
    EXPECT_EQ(dialog.imageDir, c.live);
  }
}

// The keys and ImageDir are written in two saves, and the second can fail after the first went
// through. The page must then report the error and not close.
TEST_F(LibraryPageTest, RefusedPictureFolderKeepsThePageOpen) {
  Open("[Config]\nImageDir=/gone\n");
  // Has to follow Open, which replaces the store and would drop the setting. Save number 1 passes,
  // as 1 >= 2 is false; number 2 is refused.
  store.refuseFromSave = 2;  // the [Library] keys go through, ImageDir does not
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"error Unable to write to Dalvane.INI."});
  EXPECT_EQ(FindIniValue(store.text, "Config", "ImageDir"), "/gone");
}

// "~" is the user's home, as in a shell; the file gets the whole name, and
// so does the page.
TEST_F(LibraryPageTest, TypedHomeFolderIsExpanded) {
  struct Case {
    const char* typed;
    std::string saved;
  };
  // Both expanded names are among the folders FakeFolders can list; otherwise OK would refuse them
  // and the log would hold an error instead of "close".
  const Case cases[] = {{"~", Abs("/home/me")}, {"~/Pictures", Abs("/home/me/Pictures")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    frame.calls.clear();
    Open("");
    model.SetSource(PicturesFrom::Folder);
    actions.FolderTyped(c.typed);
    actions.Clicked(Id::Ok);
    EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
    // Reads the file back the way the settings are loaded, so the test does not depend on how the
    // keys are laid out.
    EXPECT_EQ(ReadLibrarySettings(IniFile(store, "Dalvane.INI")).folder, c.saved);
    EXPECT_EQ(model.FolderText(), c.saved);
  }
}

// A "~" stands for the home folder only as the first character, and only when it is the whole text
// or a separator follows.
TEST(ExpandHome, OnlyALeadingTildeAlone) {
  struct Case {
    const char* typed;
    HomeFolder home;
    const char* expanded;
  };
  // The second part of each home lists its separators. "~\Pictures" is left alone where only "/"
  // counts, but becomes "C:\Users\me\Pictures" where both do. The separator that was typed is
  // kept, so "~/Pictures" gives "C:\Users\me/Pictures" with mixed ones.
  const Case cases[] = {
      {"~", {"/home/me", "/"}, "/home/me"},
      {"~/Pictures", {"/home/me", "/"}, "/home/me/Pictures"},
      {"~/", {"/home/me", "/"}, "/home/me/"},
      {"~/x", {"/", "/"}, "/x"},  // a root home gets no second separator
      {"~ann/Pictures", {"/home/me", "/"}, "~ann/Pictures"},
      {"/photos/~/x", {"/home/me", "/"}, "/photos/~/x"},
      {"~/Pictures", {"", "/"}, "~/Pictures"},  // no home known
      {"~\\Pictures", {"/home/me", "/"}, "~\\Pictures"},
      {"~\\Pictures", {"C:\\Users\\me", "\\/"}, "C:\\Users\\me\\Pictures"},
      {"~/Pictures", {"C:\\Users\\me", "\\/"}, "C:\\Users\\me/Pictures"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandHome(c.typed, c.home), c.expanded) << c.typed;
}

// A value longer than the read buffer reaches the page shortened. Writing that back would destroy
// the full name in the file, so OK must leave the Folder line alone until the user changes the
// folder.
TEST_F(LibraryPageTest, FolderThatArrivedCutIsNeverWrittenBackCut) {
  const std::string longFolder = "/" + std::string(1500, 'p');
  const std::string folderLine = "Folder=" + longFolder + "\n";
  Open("[Library]\n" + folderLine + "Fit=Fit\n");
  // Makes sure the 1501 characters really arrived cut; if they had come through whole, the rest of
  // the test would prove nothing.
  ASSERT_EQ(model.FolderText().size(), kValueBufferSize - 1);
  // Unchanged: the file keeps its line and the other keys are written.
  actions.Clicked(Id::Fill);
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  // The folder line is still complete, Fit is changed in place and the two missing keys follow.
  EXPECT_EQ(store.text, "[Library]\n" + folderLine + "Fit=Fill\nRecursive=True\nCaption=None\n");
  // The shortened name is no real folder, so checking it would have made OK refuse a page whose
  // folder nobody touched.
  EXPECT_TRUE(folders.asked.empty());
  // Changed: it is a new folder like any other.
  frame.calls.clear();
  // Open takes its text by value, so the copy is made before the store it comes from is replaced.
  Open(store.text);
  actions.FolderTyped(Abs("/photos"));
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(ReadLibrarySettings(IniFile(store, "Dalvane.INI")).folder, Abs("/photos"));
}

// The show takes the new settings only once the save has succeeded, so after a refusal the file
// and the show still agree.
TEST_F(LibraryPageTest, RefusedSaveKeepsThePageAndTheShowsSettings) {
  Open("[Library]\nFolder=" + Abs("/photos") + "\n");
  // Set after Open, which would otherwise reset it; from 1 on, even the first save fails.
  store.refuseFromSave = 1;
  actions.Clicked(Id::CaptionName);
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"error Unable to write to Dalvane.INI."});
  EXPECT_EQ(store.text, "[Library]\nFolder=" + Abs("/photos") + "\n");
  EXPECT_EQ(showSettings.folder, Abs("/before"));
  // The user's choice is still on the page.
  EXPECT_TRUE(model.State(Id::CaptionName).checked);
}

// Changes a folder, a fit and the subfolders switch first, so that there is something to throw
// away; the only traces left are the chooser and the close.
TEST_F(LibraryPageTest, CancelWritesNothing) {
  const std::string file = "[Library]\nFolder=" + Abs("/photos") + "\n";
  Open(file);
  frame.choices = {Chosen(Abs("/home/me/Pictures"))};
  for (const Id id : {Id::Browse, Id::Stretch, Id::Subfolders, Id::Cancel}) actions.Clicked(id);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"choose from '" + Abs("/photos") + "'", "close"}));
  EXPECT_EQ(store.saveCount, 0);
  EXPECT_EQ(store.text, file);
  EXPECT_EQ(showSettings.folder, Abs("/before"));
}

// The table both front ends draw: within the page, nothing on top of
// anything else, each choice inside its group, and one mnemonic per letter.
TEST(LibraryPageLayoutTest, ControlsFitTheirPlaces) {
  // Shared edges count as inside, so a control may touch the border of its group or of the page.
  const auto inside = [](const PageControl& inner, const PageControl& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
  };
  // A made-up control that covers the whole page, so `inside` can be used for it too. Only its
  // position and size are read; the id and kind merely fill the fields.
  const PageControl page{Id::SourceGroup, PageControlKind::Group, "", 0, 0, kLibraryPageWidth, kLibraryPageHeight};
  std::set<char> mnemonics;
  // The latest group met in the table. A choice is tested against it, so each group has to be
  // listed ahead of its own choices and before the next group.
  const PageControl* group = nullptr;
  for (const PageControl& control : kLibraryPageControls) {
    SCOPED_TRACE(control.text);
    EXPECT_TRUE(inside(control, page));
    if (control.kind == PageControlKind::Group) {
      // Groups skip the checks below: they surround their choices and would count as overlapping
      // them.
      group = &control;
      continue;
    }
    if (control.kind == PageControlKind::Radio) {
      ASSERT_NE(group, nullptr);
      EXPECT_TRUE(inside(control, *group)) << "a choice outside its group";
    }
    for (const PageControl& other : kLibraryPageControls) {
      // A control always overlaps itself, and a group overlaps the controls placed in it, so
      // neither is compared.
      if (&other == &control || other.kind == PageControlKind::Group) continue;
      // Two boxes are apart if one ends at or before the start of the other in either direction.
      // With left 10 and width 20, a neighbour that starts at 30 passes and one at 29 overlaps,
      // unless they are apart vertically.
      const bool apart = control.left + control.width <= other.left || other.left + other.width <= control.left ||
                         control.top + control.height <= other.top || other.top + other.height <= control.top;
      EXPECT_TRUE(apart) << "overlaps " << other.text;
    }
    const std::string_view text = control.text;
    // A "&" at the very end has no letter after it and is passed over, which also keeps the read
    // below within the text.
    if (const std::size_t amp = text.find('&'); amp != std::string_view::npos && amp + 1 < text.size()) {
      // Lower case makes "&F" and "&f" count as the same key. The cast to unsigned char is needed
      // because tolower is undefined for negative values other than EOF, which a plain char can
      // hold.
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
      EXPECT_TRUE(mnemonics.insert(letter).second) << "mnemonic '" << letter << "' used twice";
    }
  }
}

}  // namespace
}  // namespace dalvane::core
