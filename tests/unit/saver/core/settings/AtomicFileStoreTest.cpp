/*
 * Checks that saving settings text replaces the file as a whole or leaves the old one alone. Each
 * test works in a folder of its own, saves through an AtomicFileStore and then looks at the disk
 * directly: the text, the permission bits, the links and any leftover files. Refused saves, links
 * and two threads saving at once are covered besides the plain round trip.
 */
#include "saver/core/settings/AtomicFileStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "saver/core/settings/IniText.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and removes it afterwards, so a test may count the folder's
// entries to find stray files.
class AtomicFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("dalvane-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The test name keeps tests apart, but the seed can be the same from run to run, so whatever
    // an interrupted run left under this name goes first.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // Reads past the store, in binary so that line ends arrive unchanged. A file that cannot be
  // opened reads as empty text.
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path m_folder;
};

TEST_F(AtomicFileStoreTest, MissingFileLoadsAsMissingAndIsNotCreated) {
  const AtomicFileStore store(m_folder / "Dalvane.INI");
  EXPECT_EQ(store.Load().status, LoadStatus::Missing);
  EXPECT_FALSE(fs::exists(store.Path()));
}

TEST_F(AtomicFileStoreTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
  // Neither config nor dalvane exists yet, so the save has to make both levels.
  AtomicFileStore store(m_folder / "config" / "dalvane" / "Dalvane.INI");
  ASSERT_TRUE(store.Save("[Config]\r\nDelay=8\r\n"));
  const LoadedText loaded = store.Load();
  EXPECT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.text, "[Config]\r\nDelay=8\r\n");
  // A default-made directory_iterator is the end, so this counts entries: the saved file and
  // nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(store.Path().parent_path()), fs::directory_iterator()), 1);
}

// Windows keeps no mode bits, only a read-only flag.
#ifndef _WIN32
TEST_F(AtomicFileStoreTest, ReplacingKeepsThePermissionBits) {
  AtomicFileStore store(m_folder / "Dalvane.INI");
  ASSERT_TRUE(store.Save("old"));
  // Mode 0640. A new file put in the old one's place does not inherit its bits, so the save has to
  // carry them over.
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(store.Path(), mode);
  ASSERT_TRUE(store.Save("new"));
  EXPECT_EQ(ReadAll(store.Path()), "new");
  EXPECT_EQ(fs::status(store.Path()).permissions() & fs::perms::mask, mode);
}
#endif

TEST_F(AtomicFileStoreTest, RefusedSaveKeepsTheOldFile) {
  // A folder cannot be replaced by a file, whoever runs the test.
  const fs::path path = m_folder / "Dalvane.INI";
  // The inner folder lets the test see that the save did not clear the path to make room.
  fs::create_directories(path / "inside");
  AtomicFileStore store(path);
  EXPECT_FALSE(store.Save("new"));
  EXPECT_TRUE(fs::is_directory(path / "inside"));
  EXPECT_FALSE(fs::exists(m_folder / "Dalvane.INI.saving"));
}

TEST_F(AtomicFileStoreTest, ReadOnlyFileRefusesTheSaveAndStaysAsItWas) {
  AtomicFileStore store(m_folder / "Dalvane.INI");
  ASSERT_TRUE(store.Save("old"));
  // Read-only on both platforms: no write bit on POSIX, the read-only flag on Windows.
  fs::permissions(store.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // On POSIX, renaming over a file needs write access to the folder, not to the file, and this
  // folder stays writable. The refusal therefore has to come from the file's own permissions.
  EXPECT_FALSE(store.Save("new"));
  EXPECT_EQ(ReadAll(store.Path()), "old");
  fs::permissions(store.Path(), fs::perms::owner_write, fs::perm_options::add);
  // With the write bit back the same save succeeds, so the bit alone caused the refusal.
  EXPECT_TRUE(store.Save("new"));
}

TEST_F(AtomicFileStoreTest, FolderBlockedByAFileRefusesTheSave) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the store looks at it.
  std::ofstream(m_folder / "dalvane") << "not a folder";
  AtomicFileStore store(m_folder / "dalvane" / "Dalvane.INI");
  EXPECT_FALSE(store.Save("new"));
  EXPECT_EQ(ReadAll(m_folder / "dalvane"), "not a folder");
}

TEST_F(AtomicFileStoreTest, LinkedFileIsReplacedAtItsTarget) {
  const fs::path target = m_folder / "real.ini";
  std::ofstream(target) << "old";
  const fs::path link = m_folder / "Dalvane.INI";
  std::error_code error;
  // Takes an error code because some systems, such as Windows without the needed privilege, refuse
  // to make links; the test is then skipped, not failed.
  fs::create_symlink(target, link, error);
  if (error) GTEST_SKIP() << "this system makes no links for us: " << error.message();
  AtomicFileStore store(link);
  ASSERT_TRUE(store.Save("new"));
  // A rename onto the link's own name would replace the link with a plain file and leave the
  // target old.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "new");
}

TEST_F(AtomicFileStoreTest, DanglingLinkIsWrittenThroughAndStaysALink) {
  // The dotfiles folder does not exist either, so the save must follow the link and create the
  // folder on the far side.
  const fs::path target = m_folder / "dotfiles" / "Dalvane.INI";
  const fs::path link = m_folder / "Dalvane.INI";
  std::error_code error;
  fs::create_symlink(target, link, error);
  if (error) GTEST_SKIP() << "this system makes no links for us: " << error.message();
  AtomicFileStore store(link);
  EXPECT_EQ(store.Load().status, LoadStatus::Missing);
  ASSERT_TRUE(store.Save("new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "new");
}

// Two dialogs (or two machines on one home folder) saving at once: every
// version on disk is some save's whole text, so the other sections and the
// password setting survive, and no line is cut or doubled.
TEST_F(AtomicFileStoreTest, SettingsSavedFromTwoPlacesAtOnceStayWhole) {
  const fs::path file = m_folder / "Dalvane.INI";
  const std::string desktop = "[Desktop]\nScreenSaveUsePassword=1\n";
  std::ofstream(file, std::ios::binary) << desktop << "[Config]\nDelay=8\n";
  const auto saveLoop = [&file](int delay, int speed) {
    for (int i = 0; i < 150; ++i) {
      // A new store on every pass: the two threads share nothing but the file, as two separate
      // programs would.
      AtomicFileStore store(file);
      DialogModel dialog;
      LoadSettings(dialog, IniFile(store, "Dalvane.INI"), "/pictures");
      // The value of spnSpeed ends up under the Delay key, whatever its name suggests, which is
      // why Delay is expected to be 3 or 9 below.
      dialog.spnSpeed.SetValue(delay);
      dialog.SetTrackSpeed(speed);
      // Loading and saving are separate steps, so the other thread may save in between. Either
      // one's values may win, but the text must stay whole.
      IniFile ini(store, "Dalvane.INI");
      SaveSettings(dialog, ini);
    }
  };
  std::thread first(saveLoop, 3, 30);
  std::thread second(saveLoop, 9, 270);
  first.join();
  second.join();
  const std::string text = ReadAll(file);
  // With a start position of 0, rfind can match only at the very beginning, so this asks whether
  // the text starts with the untouched Desktop section.
  EXPECT_EQ(text.rfind(desktop, 0), 0u) << text;
  EXPECT_EQ(FindIniValue(text, "Desktop", "ScreenSaveUsePassword"), "1") << text;
  const std::optional<std::string> delay = FindIniValue(text, "Config", "Delay");
  // An empty optional equals neither string, so a lost key fails too.
  EXPECT_TRUE(delay == "3" || delay == "9") << text;
  // Each key once, each line one of those a save writes.
  for (const char* key : {"Delay=", "Effects=", "Speed=", "ImageDir="}) {
    // The first and the last match are the same place only if the key is not repeated. A key
    // missing altogether is left to the line count below.
    EXPECT_EQ(text.find(key), text.rfind(key)) << text;
  }
  // Two Desktop lines, the Config heading and four keys make 7.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

#ifndef _WIN32
// A link planted at the name an earlier version used for its temporary file.
TEST_F(AtomicFileStoreTest, LinkPlantedBesideTheFileIsNotFollowed) {
  const fs::path file = m_folder / "Dalvane.INI";
  const fs::path victim = m_folder / "victim";
  std::ofstream(victim) << "precious";
  // Sets known bits, so that the check at the end can tell if the save changed them through the
  // link.
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(victim, m_folder / "Dalvane.INI.saving");
  AtomicFileStore store(file);
  ASSERT_TRUE(store.Save("new"));
  // Had the planted link itself been renamed into place, the settings file would now be a link to
  // victim. Had the save written through it, victim would hold the new text.
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(fs::status(victim).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}
#endif

}  // namespace
}  // namespace dalvane::core
