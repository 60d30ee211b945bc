// The settings example in README.md, read with the saver's own reader: a
// reader copies it into a settings file, so each value must mean exactly
// what its line says (a note after a value would make it unreadable).
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fakes.h"
#include "saver/core/settings/IniText.h"
#include "saver/core/settings/PasswordSetting.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;

struct KeyLine {
  std::string section, key, value;  // value: every byte after "="
};

std::string ReadmeText() {
  std::ifstream in(DALVANE_README);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first ```ini block, without its fences.
std::string IniExample(const std::string& readme) {
  const std::string open = "```ini\n";
  const std::size_t begin = readme.find(open);
  if (begin == std::string::npos) return {};
  const std::size_t end = readme.find("```", begin + open.size());
  return readme.substr(begin + open.size(), end - begin - open.size());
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

// What each key the example may show means to the program, checked against
// the text of its line.
using MeaningCheck = std::function<void(const std::string& value, const DialogModel&, UsePassword)>;
const std::map<std::string, MeaningCheck> kMeanings = {
    {"Config/Delay", [](const std::string& v, const DialogModel& d, UsePassword) {
       EXPECT_EQ(d.spnSpeed.Value(), Number(v)) << "the delay is clamped to 1..10";
     }},
    {"Config/Effects", [](const std::string& v, const DialogModel& d, UsePassword) {
       EXPECT_TRUE(v == "True" || v == "False") << "'" << v << "'";
       EXPECT_EQ(d.TrackEffect().checked, v == "True");
     }},
    {"Config/Speed", [](const std::string& v, const DialogModel& d, UsePassword) {
       EXPECT_EQ(d.TrackSpeed().Position(), Number(v)) << "the speed is clamped to 3..300";
     }},
    {"Config/ImageDir", [](const std::string& v, const DialogModel& d, UsePassword) {
       EXPECT_EQ(d.imageDir, v);
     }},
    {"Desktop/ScreenSaveUsePassword", [](const std::string& v, const DialogModel&, UsePassword use) {
       EXPECT_EQ(use, Number(v) == 0 ? UsePassword::No : UsePassword::Yes);
     }},
};

TEST(ReadmeSettingsExample, ReadsBackAsWritten) {
  const std::string example = IniExample(ReadmeText());
  ASSERT_FALSE(example.empty()) << "no ```ini block in " << DALVANE_README;
  const std::vector<KeyLine> lines = KeyLines(example);
  ASSERT_FALSE(lines.empty());

  MemoryStore store(example);
  const IniFile ini(store, "Dalvane.INI");
  DialogModel dialog;
  LoadSettings(dialog, ini, "/nowhere");
  const UsePassword use = ReadUsePassword(store);

  for (const KeyLine& line : lines) {
    SCOPED_TRACE(line.key + "=" + line.value);
    // The whole rest of the line is the value: no note, no stray blanks.
    EXPECT_EQ(FindIniValue(example, line.section, line.key), line.value);
    EXPECT_FALSE(HasNoteAfterValue(line.value)) << "notes belong on lines of their own";
    const auto meaning = kMeanings.find(line.section + "/" + line.key);
    if (meaning == kMeanings.end()) {
      ADD_FAILURE() << "the example shows a key this test does not know: add what it means";
      continue;
    }
    meaning->second(line.value, dialog, use);
  }
}

}  // namespace
}  // namespace dalvane::core
