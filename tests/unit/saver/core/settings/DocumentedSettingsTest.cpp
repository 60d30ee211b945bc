// The settings examples of README.md and the pages in docs/, read with the
// saver's own reader: a reader copies them into a settings file, so each
// value must mean exactly what its line says (a note after a value would make
// it unreadable).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fakes.h"
#include "saver/core/settings/IniText.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/settings/PasswordSetting.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;

struct KeyLine {
  std::string section, key, value;  // value: every byte after "="
};

std::string TextOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// README.md and every page under docs/, in a fixed order.
std::vector<std::filesystem::path> Documents() {
  const std::filesystem::path source(DALVANE_SOURCE_DIR);
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "docs")) {
    if (entry.is_regular_file() && entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  pages.insert(pages.begin(), source / "README.md");
  return pages;
}

// Every ```ini block, without its fences.
std::vector<std::string> IniExamples(const std::string& page) {
  const std::string open = "```ini\n";
  std::vector<std::string> examples;
  for (std::size_t begin = page.find(open); begin != std::string::npos; begin = page.find(open, begin)) {
    begin += open.size();
    const std::size_t end = page.find("```", begin);
    if (end == std::string::npos) {
      ADD_FAILURE() << "an ```ini block is never closed";
      break;
    }
    examples.push_back(page.substr(begin, end - begin));
    begin = end + 3;
  }
  return examples;
}

// The key lines; anything that is not blank, a section, a comment line or
// Key=Value is reported as a failure.
std::vector<KeyLine> KeyLines(const std::string& example) {
  std::vector<KeyLine> lines;
  std::istringstream in(example);
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) {
      ADD_FAILURE() << "not an INI line: '" << line << "'";
      continue;
    }
    lines.push_back({section, line.substr(0, equals), line.substr(equals + 1)});
  }
  return lines;
}

// "value   ; note": the reader takes the note as part of the value.
bool HasNoteAfterValue(const std::string& value) {
  for (std::size_t i = 1; i < value.size(); ++i) {
    if ((value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t')) return true;
  }
  return false;
}

std::int32_t Number(const std::string& value) {
  const auto number = ParseProfileInteger(value);
  EXPECT_TRUE(number) << "'" << value << "' is not a number to the reader";
  return number.value_or(-1);
}

// What the program makes of one example, read the way it reads its file.
struct ReadBack {
  DialogModel dialog;
  UsePassword use = UsePassword::No;
  LibrarySettings library;
};

// Whether `text` is one of a key's words, and the word's meaning to the reader.
template <typename Mode>
void ExpectWord(const std::string& text, std::optional<Mode> parsed, Mode read) {
  ASSERT_TRUE(parsed) << "'" << text << "' is none of the key's words";
  EXPECT_EQ(read, *parsed);
}

// What each key the examples may show means to the program, checked against
// the text of its line.
using MeaningCheck = std::function<void(const std::string& value, const ReadBack&)>;
const std::map<std::string, MeaningCheck> kMeanings = {
    {"Config/Delay", [](const std::string& v, const ReadBack& r) {
       EXPECT_EQ(r.dialog.spnSpeed.Value(), Number(v)) << "the delay is clamped to 1..10";
     }},
    {"Config/Effects", [](const std::string& v, const ReadBack& r) {
       EXPECT_TRUE(v == "True" || v == "False") << "'" << v << "'";
       EXPECT_EQ(r.dialog.TrackEffect().checked, v == "True");
     }},
    {"Config/Speed", [](const std::string& v, const ReadBack& r) {
       EXPECT_EQ(r.dialog.TrackSpeed().Position(), Number(v)) << "the speed is clamped to 3..300";
     }},
    {"Config/ImageDir", [](const std::string& v, const ReadBack& r) { EXPECT_EQ(r.dialog.imageDir, v); }},
    {"Desktop/ScreenSaveUsePassword", [](const std::string& v, const ReadBack& r) {
       EXPECT_EQ(r.use, Number(v) == 0 ? UsePassword::No : UsePassword::Yes);
     }},
    {"Library/Folder", [](const std::string& v, const ReadBack& r) { EXPECT_EQ(r.library.folder, v); }},
    {"Library/Recursive", [](const std::string& v, const ReadBack& r) {
       EXPECT_TRUE(v == "True" || v == "False") << "'" << v << "'";
       EXPECT_EQ(r.library.recursive, v == "True");
     }},
    {"Library/Fit", [](const std::string& v, const ReadBack& r) { ExpectWord(v, ParseFitMode(v), r.library.fit); }},
    {"Library/Caption", [](const std::string& v, const ReadBack& r) {
       ExpectWord(v, ParseCaptionMode(v), r.library.caption);
     }},
};

// One example, line by line, against what the program reads from it.
void ExpectReadsBackAsWritten(const std::string& example) {
  const std::vector<KeyLine> lines = KeyLines(example);
  EXPECT_FALSE(lines.empty());

  MemoryStore store(example);
  const IniFile ini(store, "Dalvane.INI");
  ReadBack read;
  LoadSettings(read.dialog, ini, "/nowhere");
  read.use = ReadUsePassword(store);
  read.library = ReadLibrarySettings(ini);

  for (const KeyLine& line : lines) {
    SCOPED_TRACE(line.section + ": " + line.key + "=" + line.value);
    // The whole rest of the line is the value: no note, no stray blanks.
    EXPECT_EQ(FindIniValue(example, line.section, line.key), line.value);
    EXPECT_FALSE(HasNoteAfterValue(line.value)) << "notes belong on lines of their own";
    const auto meaning = kMeanings.find(line.section + "/" + line.key);
    if (meaning == kMeanings.end()) {
      ADD_FAILURE() << "the example shows a key this test does not know: add what it means";
      continue;
    }
    meaning->second(line.value, read);
  }
}

TEST(DocumentedSettingsExamples, ReadBackAsWritten) {
  std::size_t total = 0;
  for (const std::filesystem::path& page : Documents()) {
    const std::vector<std::string> examples = IniExamples(TextOf(page));
    total += examples.size();
    for (std::size_t n = 0; n < examples.size(); ++n) {
      SCOPED_TRACE(page.string() + ", ```ini block " + std::to_string(n + 1) + ":\n" + examples[n]);
      ExpectReadsBackAsWritten(examples[n]);
    }
  }
  // The README shows the settings file; finding none means the pages were not read at all.
  EXPECT_GT(total, 0u) << "no ```ini block in " << DALVANE_SOURCE_DIR << "/README.md or docs/";
}

}  // namespace
}  // namespace dalvane::core
