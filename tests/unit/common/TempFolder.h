// A fresh folder for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace dalvane::common::test {

// Each object owns its folder on disk. Copying is deleted because two destructors would otherwise
// remove the same path.
class TempFolder {
 public:
  TempFolder() {
    // This is null while no test is running, so a TempFolder can only be built inside a test, not
    // as a global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The path depends only on the test's names, so a second TempFolder alive in the same test
    // would empty the first.
    std::string name = std::string("dalvane-common-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      // Parameterised tests have slashes in their names, which would otherwise nest folders.
      if (c == '/') c = '_';
    }
    m_path = std::filesystem::temp_directory_path() / name;
    // Clears what a killed earlier run left behind.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline std::string ReadAll(const std::filesystem::path& path) {
  // A file that can't be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text can be read back at
  // once.
  std::ofstream(path, std::ios::binary) << text;
}

// Names in the folder, so a test can see that no temporary file stayed.
inline std::size_t EntryCount(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

}  // namespace dalvane::common::test
