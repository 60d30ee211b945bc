// Wherever the project tells people how many transition patterns there are
// (README, docs, the package's and the installer's texts, the engine's own
// comments), it gives the engine's number: the patterns but the plain copy 0.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/Patterns.h"

namespace dalvane::fx {
namespace {

constexpr int kTransitionPatterns = kPatternCount - 1;

// The folders and files whose texts count patterns; every text file in a folder.
const std::vector<std::string> kPlaces = {"README.md", "docs", "packaging", "cmake", "effects", "resources/documents"};

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& place) {
  if (std::filesystem::is_regular_file(place)) return {place};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(place)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && extension != ".png") files.push_back(entry.path());
  }
  return files;
}

std::string TextOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "36 transition patterns", "the 37 patterns", "36 block-transition\npatterns".
std::vector<int> PatternCounts(const std::string& text) {
  static const std::regex count(R"((\d+)\s+(?:[A-Za-z-]+\s+){0,2}patterns\b)", std::regex::icase);
  std::vector<int> counts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), count); it != std::sregex_iterator(); ++it) {
    counts.push_back(std::stoi((*it)[1].str()));
  }
  return counts;
}

TEST(DocumentedPatternCount, FindsCountsInTheirUsualWordings) {
  EXPECT_EQ(PatternCounts("one of 36 transition patterns"), std::vector<int>{36});
  EXPECT_EQ(PatternCounts("the 37 patterns; 36 block-transition\n   patterns"), (std::vector<int>{37, 36}));
  EXPECT_TRUE(PatternCounts("pattern 36, patterns 1 to 36, 0..36").empty());
}

TEST(DocumentedPatternCount, EveryTextGivesTheEnginesCount) {
  const std::filesystem::path source(DALVANE_SOURCE_DIR);
  int found = 0;
  for (const std::string& place : kPlaces) {
    for (const std::filesystem::path& file : FilesUnder(source / place)) {
      for (const int counted : PatternCounts(TextOf(file))) {
        ++found;
        EXPECT_EQ(counted, kTransitionPatterns) << file;
      }
    }
  }
  // The README says it in its first lines; none found means nothing was read.
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace dalvane::fx
