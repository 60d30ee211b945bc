// Where the Windows saver reads and writes its settings.
#include "saver/win32/SettingsLocation.h"

#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::win32 {
namespace {
namespace fs = std::filesystem;

// Checks which of two settings files FallbackTextStore reads and writes, and how the default
// picture folder is built. The fixture gives each test its own folder tree with a per-user path
// and a legacy path; the tests put files there, load or save through the store and compare the
// result. Files are written and read in binary mode, so the \r\n in the expected strings is
// compared byte for byte. The picture folder tests work on plain strings and do not use the
// fixture.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FallbackStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    m_folder = fs::temp_directory_path() / ("dalvane-location-" + std::to_string(std::random_device()()));
    // Only the windows folder is made here. The appdata folder stays absent, so a first save
    // succeeds only if the per-user folder is created along the way.
    fs::create_directories(m_folder / "windows");
    m_paths = SettingsPathsIn(m_folder / "appdata", m_folder / "windows");
  }
  void TearDown() override { fs::remove_all(m_folder); }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // store opens it.
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path m_folder;
  SettingsPaths m_paths;
};

TEST_F(FallbackStoreTest, PathsAreThePerUserFolderAndTheWindowsDirectory) {
  EXPECT_EQ(m_paths.perUser, m_folder / "appdata" / "Dalvane" / "Dalvane.INI");
  EXPECT_EQ(m_paths.legacy, m_folder / "windows" / "Dalvane.INI");
}

struct LoadCase {
  const char* name;
  const char* perUser;  // nullptr: no such file
  const char* legacy;
  core::LoadStatus status;
  const char* text;
};

class FallbackLoad : public FallbackStoreTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FallbackLoad, ReadsThePerUserFileFirst) {
  const LoadCase& c = GetParam();
  // A null pointer leaves the file out, while "" still creates an empty one; the EmptyPerUser row
  // depends on that difference.
  if (c.perUser) Write(m_paths.perUser, c.perUser);
  if (c.legacy) Write(m_paths.legacy, c.legacy);
  const core::LoadedText loaded = FallbackTextStore(m_paths.perUser, m_paths.legacy).Load();
  EXPECT_EQ(loaded.status, c.status);
  EXPECT_EQ(loaded.text, c.text);
}

// The two files hold different delays, 3 per user and 9 legacy, so the loaded text shows which one
// it came from.
INSTANTIATE_TEST_SUITE_P(
    Files, FallbackLoad,
    ::testing::Values(LoadCase{"Both", "[Config]\r\nDelay=3\r\n", "[Config]\r\nDelay=9\r\n",
                               core::LoadStatus::Loaded, "[Config]\r\nDelay=3\r\n"},
                      LoadCase{"OnlyLegacy", nullptr, "[Config]\r\nDelay=9\r\n", core::LoadStatus::Loaded,
                               "[Config]\r\nDelay=9\r\n"},
                      // An empty per-user file is still the user's file.
                      LoadCase{"EmptyPerUser", "", "[Config]\r\nDelay=9\r\n", core::LoadStatus::Loaded, ""},
                      LoadCase{"Neither", nullptr, nullptr, core::LoadStatus::Missing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FallbackStoreTest, FirstSaveGoesToThePerUserFileAndKeepsTheLegacyLines) {
  Write(m_paths.legacy, "[Config]\r\nDelay=9\r\nImageDir=C:\\Old\r\n[Other]\r\nKept=yes\r\n");
  FallbackTextStore store(m_paths.perUser, m_paths.legacy);
  core::IniFile ini(store, "Dalvane.INI");
  // With no per-user file yet, the lines to keep can come only from the legacy file: Delay=9 turns
  // into 4 and the rest is carried over.
  ASSERT_TRUE(ini.WriteInteger("Config", "Delay", 4));
  const std::string saved = ReadAll(m_paths.perUser);
  EXPECT_NE(saved.find("Delay=4"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ImageDir=C:\\Old"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Kept=yes"), std::string::npos) << saved;
  // The legacy file is never written.
  EXPECT_EQ(ReadAll(m_paths.legacy), "[Config]\r\nDelay=9\r\nImageDir=C:\\Old\r\n[Other]\r\nKept=yes\r\n");
  // The default of 8 differs from both 4 and 9, so getting 4 proves the saved value was read.
  EXPECT_EQ(ini.ReadInteger("Config", "Delay", 8), 4);
}

TEST(WindowsDefaults, PictureFolderIsTheInstalledOne) {
  EXPECT_EQ(core::DefaultImageDir(), "C:\\Program Files\\Trevanox\\Dalvanes");
}

// The installer puts the pictures under Program Files wherever the system
// keeps it; the default folder follows.
TEST(WindowsDefaults, PictureFolderFollowsProgramFiles) {
  const struct {
    const char* programFiles;
    const char* folder;
  } cases[] = {
      {"C:\\Program Files", "C:\\Program Files\\Trevanox\\Dalvanes"},
      {"D:\\Apps\\", "D:\\Apps\\Trevanox\\Dalvanes"},
      {"E:\\", "E:\\Trevanox\\Dalvanes"},
      {"", "C:\\Program Files\\Trevanox\\Dalvanes"},  // the system names none
  };
  // One backslash joins the parts: "C:\Program Files" gains one, "D:\Apps\" keeps the one it has,
  // and an empty name falls back to the folder on C:.
  for (const auto& c : cases) EXPECT_EQ(InstalledPicturesFolder(c.programFiles), c.folder) << c.programFiles;
}

}  // namespace
}  // namespace dalvane::win32
