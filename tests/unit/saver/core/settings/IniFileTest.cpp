/*
 * Checks reading and writing of settings through IniFile, together with the integer rule and the
 * test of which values survive a round trip. An IniFile works on the MemoryStore it is given, so a
 * test fills the store, makes calls, and then looks at the store's text, status or saveCount to
 * see what reached the file. Failures are set up on the store before the write: refuseFromSave
 * refuses saves from that attempt on, and status can mark the file as unreadable. Writes report
 * success as a bool, while reads fall back to the caller's default.
 */
#include "saver/core/settings/IniFile.h"

#include <gtest/gtest.h>

#include "tests/unit/saver/core/Fakes.h"

namespace dalvane::core {
namespace {

using testing::MemoryStore;

struct IntegerCase {
  const char* text;
  // No value means the text is refused as a whole, which is different from a valid 0.
  std::optional<std::int32_t> expected;
};

// GoogleTest finds this overload by argument lookup; without it a failing row would be shown as
// the raw bytes of the struct.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }


class ProfileInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ProfileInteger, FollowsTheIntegerRule) {
  EXPECT_EQ(ParseProfileInteger(GetParam().text), GetParam().expected) << "text '" << GetParam().text << "'";
}

// Leading spaces are skipped, but a leading tab, trailing blanks or any other rest refuses the
// text. A sign goes with decimal digits and not with a hex prefix, so "-5" is -5 while "-$1" and
// "$-1" give nothing. Decimal must fit the signed range, whereas hex may fill 32 bits and is then
// taken as signed: "$FFFFFFFF" is -1, and "$100000000", one bit longer, is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileInteger,
    ::testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"25", 25}, IntegerCase{"abc", std::nullopt}, IntegerCase{"0x5", 5},
        IntegerCase{"0X1f", 31}, IntegerCase{"0x", std::nullopt}, IntegerCase{"0x-1", std::nullopt},
        IntegerCase{"$A", 10}, IntegerCase{"$a", 10}, IntegerCase{"+7", 7}, IntegerCase{"-5", -5},
        IntegerCase{" 12", 12}, IntegerCase{"   -12", -12}, IntegerCase{"  $10", 16},
        IntegerCase{"12 ", std::nullopt}, IntegerCase{"1 2", std::nullopt}, IntegerCase{"$", std::nullopt},
        IntegerCase{"-$1", std::nullopt}, IntegerCase{"$-1", std::nullopt}, IntegerCase{"+-1", std::nullopt},
        IntegerCase{"++1", std::nullopt}, IntegerCase{"-", std::nullopt}, IntegerCase{"", std::nullopt},
        IntegerCase{"   ", std::nullopt}, IntegerCase{"2147483647", 2147483647},
        IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483648", INT32_MIN},
        IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"99999999999999999999999", std::nullopt},
        IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"$7FFFFFFF", 2147483647},
        IntegerCase{"$100000000", std::nullopt}, IntegerCase{"\t5", std::nullopt}, IntegerCase{"5.0", std::nullopt}));

// Runs the same reads against no file at all and against a file that has the section but neither
// key.
TEST(IniFileRead, MissingFileSectionOrKeyGivesTheDefault) {
  MemoryStore missing;
  MemoryStore other("[Config]\nSpeed=4\n");
  for (MemoryStore* store : {&missing, &other}) {
    const IniFile ini(*store, "Dalvane.INI");
    EXPECT_EQ(ini.ReadInteger("Config", "Delay", 8), 8);
    EXPECT_EQ(ini.ReadString("Config", "Effects", "True").text, "True");
  }
  // Reading must not bring the file into being, so the store is still Missing and no save was
  // tried.
  EXPECT_EQ(missing.saveCount, 0);
  EXPECT_EQ(missing.status, LoadStatus::Missing);
}

// An integer that cannot be parsed counts as absent, but a present key with empty text is a real
// value: ImageDir gives "" and not "/default".
TEST(IniFileRead, MalformedIntegerGivesTheDefaultAndEmptyTextStaysEmpty) {
  MemoryStore store("[Config]\nDelay=abc\nImageDir=\n");
  const IniFile ini(store, "Dalvane.INI");
  EXPECT_EQ(ini.ReadInteger("Config", "Delay", 8), 8);
  EXPECT_EQ(ini.ReadString("Config", "ImageDir", "/default").text, "");
}

// The limit is 1023 characters. Of 2000 the first 1023 arrive with the cut flag set; a value of
// exactly 1023 arrives whole with the flag clear, so the flag, not the length, tells a caller that
// text was lost.
TEST(IniFileRead, LongValuesArriveCut) {
  const std::string longValue(2000, 'p');
  MemoryStore store("[Config]\nImageDir=" + longValue + "\nExact=" + std::string(1023, 'q') + "\n");
  const IniFile ini(store, "Dalvane.INI");
  const TextValue cut = ini.ReadString("Config", "ImageDir", "");
  EXPECT_EQ(cut.text, longValue.substr(0, 1023));
  EXPECT_TRUE(cut.cut);
  const TextValue exact = ini.ReadString("Config", "Exact", "");
  EXPECT_EQ(exact.text.size(), 1023u);
  EXPECT_FALSE(exact.cut);
}

// Starting from no file, the first write adds the section and the second puts its key below the
// first, in the order of the calls.
TEST(IniFileWrite, CreatesTheFileAndWritesIntegersAsDecimal) {
  MemoryStore store;
  IniFile ini(store, "Dalvane.INI");
  EXPECT_TRUE(ini.WriteInteger("Config", "Delay", -5));
  EXPECT_TRUE(ini.WriteString("Config", "Effects", "False"));
  EXPECT_EQ(store.text, "[Config]\nDelay=-5\nEffects=False\n");
}

TEST(IniFileWrite, RefusedWriteLeavesTheTextAndNamesTheFile) {
  MemoryStore store("[Config]\nDelay=3\n");
  // Refuses from the first save on, so the write below fails at the store and not at a check
  // before it.
  store.refuseFromSave = 1;
  IniFile ini(store, "Dalvane.INI");
  EXPECT_FALSE(ini.WriteInteger("Config", "Delay", 9));
  EXPECT_EQ(store.text, "[Config]\nDelay=3\n");
  EXPECT_EQ(ini.WriteErrorMessage(), "Unable to write to Dalvane.INI");
}

// Saving here would replace lines that could not be read, so the write has to fail before it
// reaches the store; saveCount 0 shows that no save was even tried.
TEST(IniFileWrite, UnreadableFileIsNeverOverwritten) {
  MemoryStore store;
  store.status = LoadStatus::Unreadable;
  IniFile ini(store, "Dalvane.INI");
  EXPECT_FALSE(ini.WriteInteger("Config", "Delay", 9));
  EXPECT_EQ(store.saveCount, 0);
}

TEST(IniFileWrite, ValueWithLineBreakIsRefused) {
  MemoryStore store("[Config]\n");
  IniFile ini(store, "Dalvane.INI");
  // Written as it is, this value would end its own line and add a [Desktop] section with a key to
  // the file. A carriage return alone is refused as well.
  EXPECT_FALSE(ini.WriteString("Config", "ImageDir", "/x\n[Desktop]\nScreenSaveUsePassword=0"));
  EXPECT_FALSE(ini.WriteString("Config", "ImageDir", "/x\r"));
  EXPECT_EQ(store.text, "[Config]\n");
}

// Fit exists and changes in place; Folder and Caption are new and follow in the order of the
// array. One save for three keys means a refused save cannot leave some of them changed.
TEST(IniFileWrite, SeveralKeysGoInOneSaveOrNotAtAll) {
  const std::string before = "[Config]\nDelay=3\n[Library]\nFit=Fill\n";
  const IniFile::KeyValue keys[] = {{"Folder", "/p"}, {"Fit", "Fit"}, {"Caption", "Date"}};
  MemoryStore store(before);
  IniFile ini(store, "Dalvane.INI");
  EXPECT_TRUE(ini.WriteStrings("Library", keys));
  EXPECT_EQ(store.saveCount, 1);
  EXPECT_EQ(store.text, "[Config]\nDelay=3\n[Library]\nFit=Fit\nFolder=/p\nCaption=Date\n");

  MemoryStore refused(before);
  refused.refuseFromSave = 1;
  IniFile refusing(refused, "Dalvane.INI");
  EXPECT_FALSE(refusing.WriteStrings("Library", keys));
  EXPECT_EQ(refused.text, before);

  // One bad value stops them all before anything is written.
  const IniFile::KeyValue broken[] = {{"Fit", "Fit"}, {"Folder", "/p\n[Desktop]"}};
  // The good Fit comes first in the array, so saveCount 0 shows that the values are checked before
  // the first one is stored.
  MemoryStore kept(before);
  IniFile keeping(kept, "Dalvane.INI");
  EXPECT_FALSE(keeping.WriteStrings("Library", broken));
  EXPECT_EQ(kept.saveCount, 0);
}

TEST(IniFileWrite, ReadsBackAsWrittenTellsWhichValuesSurviveTheFile) {
  struct Case {
    std::string value;
    bool survives;
  };
  const Case cases[] = {
      {"/home/me/Pictures", true},
      {"", true},
      {" outer blanks ", true},           // written in quotes
      {"\"quoted\"", true},               // a quoted value is quoted again
      {"C:\\My Pictures", true},
      {std::string(1023, 'p'), true},     // the reader's buffer, exactly
      {std::string(1024, 'p'), false},    // would arrive cut
      {"/a\nb", false},
      {"/a\rb", false},
  };
  for (const Case& c : cases) {
    // The message shows at most 40 characters, which keeps the 1023 and 1024 character rows
    // readable.
    EXPECT_EQ(ReadsBackAsWritten(c.value), c.survives) << "'" << c.value.substr(0, 40) << "'";
    if (!c.survives) continue;
    // What it claims, it keeps: written and read through a file.
    MemoryStore store;
    IniFile ini(store, "Dalvane.INI");
    ASSERT_TRUE(ini.WriteString("Library", "Folder", c.value));
    // The default "?" is none of the values, so the empty row passes only if the key is really
    // there with empty text.
    EXPECT_EQ(ini.ReadString("Library", "Folder", "?").text, c.value);
  }
}

}  // namespace
}  // namespace dalvane::core
