// The [Library] keys under the settings file's value rules.
#include "saver/core/settings/LibrarySettings.h"

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core {
namespace {

struct Case {
  const char* name;
  const char* file;
  LibrarySettings expected;
};

// Expected values are folder, recursive, fit and caption, in that order; the remaining members
// keep their defaults. Key and section names match in any case, but values must match exactly. A
// missing Recursive means true, yet a present one is true only for "True", so "yes" and "false"
// both give false. Unknown words for Fit and Caption fall back to Fit and None, as "Date Place"
// does because of its blank.
const Case kCases[] = {
    {"no_section", "[Config]\nDelay=5\n", {"", true, FitMode::Fit, CaptionMode::None}},
    {"all_set", "[Library]\nFolder=/home/me/Pictures\nRecursive=False\nFit=Fill\nCaption=Date\n",
     {"/home/me/Pictures", false, FitMode::Fill, CaptionMode::Date}},
    {"names_any_case", "[library]\nfolder=/p\nFIT=Stretch\ncaption=Name\n",
     {"/p", true, FitMode::Stretch, CaptionMode::Name}},
    {"values_exact", "[Library]\nFolder=/p\nRecursive=false\nFit=fill\nCaption=date\n",
     {"/p", false, FitMode::Fit, CaptionMode::None}},
    {"unknown_words", "[Library]\nFolder=/p\nRecursive=yes\nFit=Zoom\nCaption=\n",
     {"/p", false, FitMode::Fit, CaptionMode::None}},
    {"empty_folder", "[Library]\nFolder=\nFit=Fill\n", {"", true, FitMode::Fill, CaptionMode::None}},
    {"place", "[Library]\nFolder=/p\nCaption=Place\n", {"/p", true, FitMode::Fit, CaptionMode::Place}},
    {"date_and_place", "[Library]\nFolder=/p\nCaption=DatePlace\n", {"/p", true, FitMode::Fit, CaptionMode::DatePlace}},
    {"date_and_place_exact", "[Library]\nFolder=/p\nCaption=Date Place\n", {"/p", true, FitMode::Fit, CaptionMode::None}},
};

class LibrarySettingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LibrarySettingsTest, ReadsTheKeys) {
  testing::MemoryStore store(GetParam().file);
  const LibrarySettings read = ReadLibrarySettings(IniFile(store, "Dalvane.INI"));
  const LibrarySettings& expected = GetParam().expected;
  EXPECT_EQ(read.folder, expected.folder);
  EXPECT_EQ(read.recursive, expected.recursive);
  EXPECT_EQ(read.fit, expected.fit);
  EXPECT_EQ(read.caption, expected.caption);
  // The folder alone decides whether the library is on: the empty_folder case still reads Fit=Fill
  // but is not enabled.
  EXPECT_EQ(read.Enabled(), !expected.folder.empty());
}

// The case names become test names, which is why they use underscores where other tables have
// blanks.
INSTANTIATE_TEST_SUITE_P(Files, LibrarySettingsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the page can say, the show reads back: every combination of
// the words, and a folder with blanks at its ends.
TEST(LibrarySettingsWrite, EveryChoiceReadsBackAsWritten) {
  for (const bool recursive : {true, false}) {
    for (const FitMode fit : {FitMode::Fit, FitMode::Fill, FitMode::Stretch}) {
      for (const CaptionMode caption : {CaptionMode::None, CaptionMode::Name, CaptionMode::Date, CaptionMode::Place,
                                        CaptionMode::DatePlace}) {
        // 2 x 3 x 5 = 30 combinations, each on a fresh store. The blanks around the folder survive
        // only if the writer quotes it, because the reader trims unquoted values.
        const LibrarySettings written{" /home/me/My Pictures ", recursive, fit, caption};
        testing::MemoryStore store("[Config]\nDelay=5\n");
        IniFile ini(store, "Dalvane.INI");
        ASSERT_TRUE(WriteLibrarySettings(ini, written));
        // All keys must go out in a single save, so the file is not stored with only some of them
        // changed.
        EXPECT_EQ(store.saveCount, 1);
        EXPECT_TRUE(ReadLibrarySettings(ini) == written) << store.text;
        EXPECT_TRUE(store.text.starts_with("[Config]\nDelay=5\n")) << store.text;
      }
    }
  }
}

TEST(LibrarySettingsWrite, KeepFolderLeavesTheFilesFolderLineAsItStands) {
  const std::string folderLine = "Folder=  /cut/at/the/end  ; as it was\n";
  testing::MemoryStore store("[Library]\n" + folderLine + "Fit=Fill\n");
  IniFile ini(store, "Dalvane.INI");
  // With the last argument true, "/elsewhere" must not reach the file. The folder line is compared
  // as raw text because its leading blanks and its note would be lost or altered if it were read
  // and written again. Fit is replaced where it stands, while Recursive and Caption are added
  // after it.
  ASSERT_TRUE(WriteLibrarySettings(ini, {"/elsewhere", false, FitMode::Stretch, CaptionMode::Name}, true));
  EXPECT_EQ(store.text, "[Library]\n" + folderLine + "Fit=Stretch\nRecursive=False\nCaption=Name\n");
}

// How the photos live: each key's words exactly, "True" alone for pairs,
// anything else the key's default.
TEST(LibrarySettings, ReadsHowThePhotosLive) {
  struct LiveCase {
    const char* file;
    MotionMode motion;
    TransitionMode transition;
    BackgroundMode background;
    bool pairs;
  };
  // The rows cover no keys at all, all four set, one set alone, and near misses. In the last row
  // "panzoom" and "true" differ only in case, and "Fade" and "blur" are not among the words, so
  // all four fall back to their defaults.
  const LiveCase cases[] = {
      {"[Library]\nFolder=/p\n", MotionMode::None, TransitionMode::Blocks, BackgroundMode::Black, false},
      {"[Library]\nMotion=PanZoom\nTransition=Crossfade\nBackground=Blurred\nPairs=True\n", MotionMode::PanZoom,
       TransitionMode::Crossfade, BackgroundMode::Blurred, true},
      {"[Library]\nTransition=Mixed\n", MotionMode::None, TransitionMode::Mixed, BackgroundMode::Black, false},
      {"[Library]\nMotion=panzoom\nTransition=Fade\nBackground=blur\nPairs=true\n", MotionMode::None,
       TransitionMode::Blocks, BackgroundMode::Black, false},
  };
  for (const LiveCase& c : cases) {
    testing::MemoryStore store(c.file);
    const LibrarySettings read = ReadLibrarySettings(IniFile(store, "Dalvane.INI"));
    EXPECT_EQ(read.motion, c.motion) << c.file;
    EXPECT_EQ(read.transition, c.transition) << c.file;
    EXPECT_EQ(read.background, c.background) << c.file;
    EXPECT_EQ(read.pairs, c.pairs) << c.file;
  }
}

// A file that never named them gets the new keys only when they say
// something other than their defaults; one that names them keeps them named.
TEST(LibrarySettingsWrite, HowThePhotosLiveIsWrittenOnceItIsChosen) {
  LibrarySettings plain{"/p", true, FitMode::Fit, CaptionMode::None};
  // The three writes below share this store, so their order matters: the keys are first left out,
  // then added, then set back.
  testing::MemoryStore store("[Library]\nFolder=/p\n");
  IniFile ini(store, "Dalvane.INI");
  ASSERT_TRUE(WriteLibrarySettings(ini, plain));
  // Motion, Transition, Background and Pairs are absent here because they hold their defaults,
  // whereas Recursive, Fit and Caption are written even at theirs.
  EXPECT_EQ(store.text, "[Library]\nFolder=/p\nRecursive=True\nFit=Fit\nCaption=None\n");

  LibrarySettings living = plain;
  living.motion = MotionMode::PanZoom;
  living.transition = TransitionMode::Mixed;
  living.background = BackgroundMode::Blurred;
  living.pairs = true;
  ASSERT_TRUE(WriteLibrarySettings(ini, living));
  EXPECT_TRUE(ReadLibrarySettings(ini) == living) << store.text;

  ASSERT_TRUE(WriteLibrarySettings(ini, plain));  // back to the defaults: the keys stay, saying so
  // If the writer skipped defaults every time, the old Motion=PanZoom line would survive and be
  // read back as the setting. A key already in the file must therefore be overwritten even with
  // its default.
  EXPECT_TRUE(ReadLibrarySettings(ini) == plain) << store.text;
  EXPECT_NE(store.text.find("Motion=None\n"), std::string::npos) << store.text;
  EXPECT_NE(store.text.find("Pairs=False\n"), std::string::npos) << store.text;
}

}  // namespace
}  // namespace dalvane::core
