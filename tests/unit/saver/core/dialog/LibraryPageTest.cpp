// The photo library page on the core model: what it shows for a settings
// file, what its choices and OK write, and what stays as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "saver/core/dialog/LibraryPageActions.h"
#include "saver/core/dialog/LibraryPageLayout.h"
#include "saver/core/settings/IniFile.h"
#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;
using Id = PageControlId;

struct RecordingPageFrame final : LibraryPageFrame {
  FolderChoice ChooseFolder(const std::string& startFolder) override {
    calls.push_back("choose from '" + startFolder + "'");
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
  return "C:" + path;
#else
  return path;
#endif
}

// Folders that can be listed; every other one cannot.
struct FakeFolders final : FolderCheck {
  bool CanList(const std::string& folder) override {
    asked.push_back(folder);
    return readable.contains(folder);
  }
  std::set<std::string> readable{Abs("/photos"), Abs("/home/me/Pictures")};
  std::vector<std::string> asked;
};

FolderChoice Chosen(std::string folder) { return {FolderChoice::Result::Chosen, std::move(folder)}; }

class LibraryPageTest : public ::testing::Test {
 protected:
  // The page opened over this settings file.
  LibraryPageActions& Open(std::string file) {
    store = MemoryStore(std::move(file));
    actions.PageShow();
    return actions;
  }
  std::vector<bool> Checked(std::initializer_list<Id> ids) const {
    std::vector<bool> checked;
    for (const Id id : ids) checked.push_back(model.State(id).checked);
    return checked;
  }

  MemoryStore store;
  LibraryPageModel model;
  RecordingPageFrame frame;
  FakeFolders folders;
  LibrarySettings showSettings{Abs("/before"), true, FitMode::Fit, CaptionMode::None};
  LibraryPageActions actions{model, frame, store, folders, showSettings};
};

TEST_F(LibraryPageTest, ShowsTheFilesKeysWithTheirDefaults) {
  struct Case {
    const char* name;
    std::string file;
    PicturesFrom source;
    std::string folder;
    std::vector<bool> checked;  // Subfolders, Fit, Fill, Stretch, None, Name, Date, Place, DatePlace
  };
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
    EXPECT_EQ(model.State(Id::OwnPictures).checked, c.source == PicturesFrom::Own);
    EXPECT_EQ(model.State(Id::MyFolder).checked, c.source == PicturesFrom::Folder);
    EXPECT_EQ(Checked({Id::Subfolders, Id::Fit, Id::Fill, Id::Stretch, Id::CaptionNone, Id::CaptionName,
                       Id::CaptionDate, Id::CaptionPlace, Id::CaptionDatePlace}),
              c.checked);
  }
}

TEST_F(LibraryPageTest, FolderControlsAreGreyedForDalvanesOwnPictures) {
  const Id library[] = {Id::FolderText, Id::Browse,      Id::Subfolders,  Id::FitGroup,    Id::Fit,
                        Id::Fill,       Id::Stretch,     Id::CaptionGroup, Id::CaptionNone, Id::CaptionName,
                        Id::CaptionDate, Id::CaptionPlace, Id::CaptionDatePlace};
  const Id always[] = {Id::SourceGroup, Id::OwnPictures, Id::MyFolder, Id::Ok, Id::Cancel};
  for (const PicturesFrom source : {PicturesFrom::Own, PicturesFrom::Folder}) {
    Open("[Library]\nFolder=" + Abs("/photos") + "\n");
    model.SetSource(source);
    for (const Id id : library) EXPECT_EQ(model.State(id).enabled, source == PicturesFrom::Folder);
    for (const Id id : always) EXPECT_TRUE(model.State(id).enabled);
  }
}

// Choosing where the pictures come from, with the chooser's answers scripted.
TEST_F(LibraryPageTest, ChoosingTheSource) {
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
  struct Case {
    const char* name;
    std::string folder;
    std::string error;
  };
  const Case cases[] = {
      {"none", "", std::string(kNoFolderMessage)},
      {"relative", "Pictures",
       "\"Pictures\" is not a whole folder name. Choose the folder with Browse..., or type its full path."},
      {"cannot be read", Abs("/gone"),
       "Dalvane cannot read the folder \"" + Abs("/gone") + "\". Choose another folder, or Dalvane's own pictures."},
      {"line break", "/photos\n[Desktop]", std::string(kFolderNotKeptMessage)},
      {"too long to read back", "/" + std::string(1023, 'p'), std::string(kFolderNotKeptMessage)},
  };
  const std::string file = "[Config]\nDelay=5\n[Library]\nFolder=" + Abs("/photos") + "\nFit=Fill\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.calls.clear();
    Open(file);
    actions.FolderTyped(c.folder);
    model.SetSource(PicturesFrom::Folder);
    actions.Clicked(Id::Ok);
    EXPECT_EQ(frame.calls, std::vector<std::string>{"error " + c.error});
    EXPECT_EQ(store.saveCount, 0);
    EXPECT_EQ(store.text, file);
    EXPECT_EQ(showSettings.folder, Abs("/before"));
  }
}

TEST_F(LibraryPageTest, OkWritesTheChoicesInOneSaveAndTheShowTakesThem) {
  Open("[Config]\nDelay=5\nImageDir=/srv/pictures\n[Desktop]\nScreenSaveUsePassword=1\n");
  frame.choices = {Chosen(Abs("/photos"))};
  for (const Id id : {Id::MyFolder, Id::Subfolders, Id::Fill, Id::CaptionDate, Id::Ok}) actions.Clicked(id);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"choose from ''", "close"}));
  EXPECT_EQ(store.saveCount, 1);
  EXPECT_EQ(store.text,
            "[Config]\nDelay=5\nImageDir=/srv/pictures\n[Desktop]\nScreenSaveUsePassword=1\n"
            "[Library]\nFolder=" + Abs("/photos") + "\nRecursive=False\nFit=Fill\nCaption=Date\n");
  EXPECT_EQ(folders.asked, std::vector<std::string>{Abs("/photos")});
  EXPECT_TRUE((showSettings == LibrarySettings{Abs("/photos"), false, FitMode::Fill, CaptionMode::Date}));
}

// The two place choices are written with the words the show reads.
TEST_F(LibraryPageTest, PlaceChoicesAreWrittenAndTaken) {
  for (const auto& [id, word, mode] : {std::tuple(Id::CaptionPlace, "Place", CaptionMode::Place),
                                       std::tuple(Id::CaptionDatePlace, "DatePlace", CaptionMode::DatePlace)}) {
    Open("[Library]\nFolder=" + Abs("/photos") + "\nCaption=Name\n");
    actions.Clicked(id);
    EXPECT_TRUE(model.State(id).checked);
    EXPECT_FALSE(model.State(Id::CaptionName).checked);
    actions.Clicked(Id::Ok);
    EXPECT_EQ(store.text, "[Library]\nFolder=" + Abs("/photos") + "\nCaption=" + word + "\nRecursive=True\nFit=Fit\n");
    EXPECT_EQ(showSettings.caption, mode);
  }
}

TEST_F(LibraryPageTest, OkWithOwnPicturesEmptiesTheFolderAndChecksNothing) {
  Open("[Library]\nFolder=" + Abs("/gone") + "\nRecursive=False\nFit=Stretch\nCaption=Name\n");
  actions.Clicked(Id::OwnPictures);
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(store.text, "[Library]\nFolder=\nRecursive=False\nFit=Stretch\nCaption=Name\n");
  EXPECT_TRUE(folders.asked.empty());
  EXPECT_FALSE(showSettings.Enabled());
}

TEST_F(LibraryPageTest, FolderThatArrivedCutIsNeverWrittenBackCut) {
  const std::string longFolder = "/" + std::string(1500, 'p');
  const std::string folderLine = "Folder=" + longFolder + "\n";
  Open("[Library]\n" + folderLine + "Fit=Fit\n");
  ASSERT_EQ(model.FolderText().size(), kValueBufferSize - 1);
  // Unchanged: the file keeps its line and the other keys are written.
  actions.Clicked(Id::Fill);
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(store.text, "[Library]\n" + folderLine + "Fit=Fill\nRecursive=True\nCaption=None\n");
  EXPECT_TRUE(folders.asked.empty());
  // Changed: it is a new folder like any other.
  frame.calls.clear();
  Open(store.text);
  actions.FolderTyped(Abs("/photos"));
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(ReadLibrarySettings(IniFile(store, "Dalvane.INI")).folder, Abs("/photos"));
}

TEST_F(LibraryPageTest, RefusedSaveKeepsThePageAndTheShowsSettings) {
  Open("[Library]\nFolder=" + Abs("/photos") + "\n");
  store.refuseFromSave = 1;
  actions.Clicked(Id::CaptionName);
  actions.Clicked(Id::Ok);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"error Unable to write to Dalvane.INI."});
  EXPECT_EQ(store.text, "[Library]\nFolder=" + Abs("/photos") + "\n");
  EXPECT_EQ(showSettings.folder, Abs("/before"));
  // The user's choice is still on the page.
  EXPECT_TRUE(model.State(Id::CaptionName).checked);
}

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
  const auto inside = [](const PageControl& inner, const PageControl& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
  };
  const PageControl page{Id::SourceGroup, PageControlKind::Group, "", 0, 0, kLibraryPageWidth, kLibraryPageHeight};
  std::set<char> mnemonics;
  const PageControl* group = nullptr;
  for (const PageControl& control : kLibraryPageControls) {
    SCOPED_TRACE(control.text);
    EXPECT_TRUE(inside(control, page));
    if (control.kind == PageControlKind::Group) {
      group = &control;
      continue;
    }
    if (control.kind == PageControlKind::Radio) {
      ASSERT_NE(group, nullptr);
      EXPECT_TRUE(inside(control, *group)) << "a choice outside its group";
    }
    for (const PageControl& other : kLibraryPageControls) {
      if (&other == &control || other.kind == PageControlKind::Group) continue;
      const bool apart = control.left + control.width <= other.left || other.left + other.width <= control.left ||
                         control.top + control.height <= other.top || other.top + other.height <= control.top;
      EXPECT_TRUE(apart) << "overlaps " << other.text;
    }
    const std::string_view text = control.text;
    if (const std::size_t amp = text.find('&'); amp != std::string_view::npos && amp + 1 < text.size()) {
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
      EXPECT_TRUE(mnemonics.insert(letter).second) << "mnemonic '" << letter << "' used twice";
    }
  }
}

}  // namespace
}  // namespace dalvane::core
