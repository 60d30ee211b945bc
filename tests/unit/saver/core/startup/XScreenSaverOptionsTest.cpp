// XScreenSaver's description of the program's options (packaging/dalvane.xml):
// whatever its settings dialog can put on the command line, the program
// takes, and each of the library's settings can be chosen there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "saver/core/startup/DaemonOptions.h"

namespace dalvane::core {
namespace {

std::string Description() {
  std::ifstream in(std::filesystem::path(DALVANE_SOURCE_DIR) / "packaging" / "dalvane.xml");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every arg, arg-set and arg-unset, "%" given a value of its control's kind
// (a number for a number, a folder for a file), split into words as the
// daemon splits the command line.
std::vector<std::vector<std::string>> Arguments(const std::string& description) {
  const std::regex control(R"(<(number|file|boolean|option)\b[^>]*>)");
  const std::regex argument(R"re(\barg(?:-set|-unset)?="([^"]*)")re");
  std::vector<std::vector<std::string>> found;
  for (auto it = std::sregex_iterator(description.begin(), description.end(), control);
       it != std::sregex_iterator(); ++it) {
    const std::string tag = (*it)[0];
    const std::string value = (*it)[1] == "file" ? "/home/me/Pictures" : "5";
    for (auto arg = std::sregex_iterator(tag.begin(), tag.end(), argument); arg != std::sregex_iterator(); ++arg) {
      std::istringstream words(std::regex_replace((*arg)[1].str(), std::regex("%"), value));
      std::vector<std::string> line;
      for (std::string word; words >> word;) line.push_back(word);
      found.push_back(line);
    }
  }
  return found;
}

TEST(XScreenSaverOptions, EveryArgumentTheDialogPassesIsTaken) {
  const std::vector<std::vector<std::string>> arguments = Arguments(Description());
  ASSERT_FALSE(arguments.empty()) << "no options read from dalvane.xml";
  for (const std::vector<std::string>& line : arguments) {
    std::vector<std::string> command = {"--root"};
    command.insert(command.end(), line.begin(), line.end());
    std::string shown;
    for (const std::string& word : line) shown += word + " ";
    const DaemonParse parse = ParseDaemonOptions(command, std::string("0x400001"));
    EXPECT_TRUE(parse.daemonConventions) << shown;
    EXPECT_EQ(parse.error, std::nullopt) << shown;
  }
}

TEST(XScreenSaverOptions, EveryLibrarySettingCanBeChosen) {
  std::string passed;
  for (const std::vector<std::string>& line : Arguments(Description())) {
    for (const std::string& word : line) passed += word + " ";
  }
  for (const char* option : {"--folder ", "--fit ", "--caption ", "--motion panzoom ", "--transition crossfade ",
                             "--transition mixed ", "--background blurred ", "--pairs "}) {
    EXPECT_NE(passed.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace dalvane::core
