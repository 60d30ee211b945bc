/*
 * Pins down how settings text is searched and edited, byte for byte. Reading returns the first
 * match in the named section or nullopt, while setting and removing a key take the old text and
 * return a new one. Two tables drive the find and set tests, and further tests feed edited text
 * back to the reader, so the writer's quoting and the reader's trimming have to change together.
 */
#include "saver/core/settings/IniText.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

// An expected nullopt means the key was not found in the section, which differs from an empty
// string: "Delay=" is found and yields "".
struct FindCase {
  const char* name;
  const char* text;
  std::optional<std::string> expected;  // value of [Config] Delay
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FindCase. Without it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }


class IniFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(IniFind, ReadsTheFirstMatchingKey) {
  EXPECT_EQ(FindIniValue(GetParam().text, "Config", "Delay"), GetParam().expected);
}

// Outer blanks are trimmed first, then one matching pair of quotes comes off, so "  5 x  " gives
// "5 x" but a quoted " 5 " keeps its blanks. A single quote mark has no partner and stays. The
// lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, IniFind,
    ::testing::Values(
        FindCase{"Plain", "[Config]\nDelay=5\n", "5"},
        FindCase{"CaseOfNames", "[cONFIG]\ndelay=5\n", "5"},
        FindCase{"CrLf", "[Config]\r\nDelay=5\r\n", "5"},
        FindCase{"BlanksAround", "  [ Config ]  \n  Delay  =  5 x  \n", "5 x"},
        FindCase{"Quoted", "[Config]\nDelay=\" 5 \"\n", " 5 "},
        FindCase{"SingleQuoteAlone", "[Config]\nDelay='\n", "'"},
        FindCase{"Empty", "[Config]\nDelay=\n", ""},
        FindCase{"NoFinalBreak", "[Config]\nDelay=5", "5"},
        FindCase{"FirstKeyWins", "[Config]\nDelay=5\nDelay=6\n", "5"},
        FindCase{"OtherSection", "[Other]\nDelay=5\n[Config]\nSpeed=3\n", std::nullopt},
        FindCase{"SectionEnds", "[Config]\nSpeed=3\n[Other]\nDelay=5\n", std::nullopt},
        FindCase{"KeyBeforeAnySection", "Delay=5\n[Config]\n", std::nullopt},
        FindCase{"CommentedOut", "[Config]\n;Delay=5\n", std::nullopt},
        FindCase{"NoSection", "", std::nullopt},
        FindCase{"EqualsInValue", "[Config]\nDelay=a=b\n", "a=b"}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

// The section is "Config" in every case; before and after are whole files, so a changed byte
// anywhere fails the comparison.
struct SetCase {
  const char* name;
  const char* before;
  const char* key;
  const char* value;
  const char* after;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }


class IniSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(IniSet, ChangesOnlyTheOneValue) {
  EXPECT_EQ(SetIniValue(GetParam().before, "Config", GetParam().key, GetParam().value), GetParam().after);
}

// A replacement keeps the line up to its "=" and its line break: " delay = 3 " becomes " delay
// =8". A new key goes after the section's last filled line, ahead of trailing blank lines, and a
// missing section is appended at the end. Added lines use the file's own break, CRLF or LF. After
// a lone "\r" only "\n" is added, since a full CRLF would leave a stray byte. The header "[Config"
// counts as the section even without its closing bracket.
INSTANTIATE_TEST_SUITE_P(
    Table, IniSet,
    ::testing::Values(
        SetCase{"EmptyFile", "", "Delay", "8", "[Config]\nDelay=8\n"},
        SetCase{"ReplaceKeepsKeySpelling", "[config]\r\n delay = 3 \r\n", "Delay", "8", "[config]\r\n delay =8\r\n"},
        SetCase{"ReplaceKeepsForeignLines",
                "; my notes\n[Desktop]\nDelay=1\n\n[Config]\nSpeed=9\nDelay=3\nOdd line\n[Zed]\nq=1\n", "Delay", "8",
                "; my notes\n[Desktop]\nDelay=1\n\n[Config]\nSpeed=9\nDelay=8\nOdd line\n[Zed]\nq=1\n"},
        SetCase{"AddKeyAfterLastFilledLine", "[Config]\nSpeed=9\n\n[Zed]\nq=1\n", "Delay", "8",
                "[Config]\nSpeed=9\nDelay=8\n\n[Zed]\nq=1\n"},
        SetCase{"AddKeyToEmptySection", "[Config]\n[Zed]\n", "Delay", "8", "[Config]\nDelay=8\n[Zed]\n"},
        SetCase{"AddKeyWithoutFinalBreak", "[Config]\nSpeed=9", "Delay", "8", "[Config]\nSpeed=9\nDelay=8\n"},
        SetCase{"AddSectionKeepsCrLf", "[Zed]\r\nq=1\r\n", "Delay", "8", "[Zed]\r\nq=1\r\n[Config]\r\nDelay=8\r\n"},
        SetCase{"AddSectionAfterUnterminatedLine", "[Zed]\nq=1", "Delay", "8", "[Zed]\nq=1\n[Config]\nDelay=8\n"},
        SetCase{"EmptyValue", "[Config]\nImageDir=/x\n", "ImageDir", "", "[Config]\nImageDir=\n"},
        // A lone carriage return does not end the last line: the new key
        // still goes on a line of its own, and the old line keeps its bytes.
        SetCase{"AddKeyAfterLoneCarriageReturn", "[Config]\nSpeed=9\r", "Delay", "8", "[Config]\nSpeed=9\r\nDelay=8\n"},
        SetCase{"AddKeyAfterCrLfFileEndingInLoneCr", "[Zed]\r\n[Config\r", "Delay", "8",
                "[Zed]\r\n[Config\r\nDelay=8\r\n"},
        SetCase{"AddSectionAfterLoneCarriageReturn", "[Zed]\r\nq=1\r", "Delay", "8",
                "[Zed]\r\nq=1\r\n[Config]\r\nDelay=8\r\n"},
        SetCase{"ReplaceBeforeLoneCarriageReturn", "[Config]\nDelay=3\r", "Delay", "8", "[Config]\nDelay=8\r"},
        SetCase{"OuterBlanksQuoted", "[Config]\nImageDir=/x\n", "ImageDir", "My Pictures ",
                "[Config]\nImageDir=\"My Pictures \"\n"},
        SetCase{"QuotedValueQuotedAgain", "", "ImageDir", "'holiday'", "[Config]\nImageDir=\"'holiday'\"\n"},
        SetCase{"InnerQuotesStayRaw", "", "ImageDir", "a \"b\" c", "[Config]\nImageDir=a \"b\" c\n"}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST(IniSet, WrittenValuesReadBack) {
  std::string text = "[Other]\nImageDir=/elsewhere\n";
  text = SetIniValue(text, "Config", "ImageDir", "/pictures");
  // The first call had to append [Config]; this one must find that section again despite the
  // different case, and leave the ImageDir of [Other] alone.
  text = SetIniValue(text, "CONFIG", "Delay", "-5");
  EXPECT_EQ(FindIniValue(text, "config", "imagedir"), "/pictures");
  EXPECT_EQ(FindIniValue(text, "Config", "Delay"), "-5");
  EXPECT_EQ(FindIniValue(text, "Other", "ImageDir"), "/elsewhere");
}

// Values the reader would trim or unquote come back exactly as written.
TEST(IniSet, AwkwardValuesReadBackExactly) {
  // Written raw, " " would be trimmed to nothing and "''" would lose its quotes, so such values
  // need an outer pair of double quotes. The empty string must come back as an empty value, not as
  // nullopt.
  for (const char* value : {" lead", "trail ", "\tTab\t", "'holiday'", "\"quoted\"", "\"", "'", "\"\"", "''", "'mixed\"",
                            "\" x", " ", ""}) {
    const std::string text = SetIniValue("[Config]\nImageDir=old\n", "Config", "ImageDir", value);
    EXPECT_EQ(FindIniValue(text, "Config", "ImageDir"), value) << text;
    // The first text replaces an existing line; this one adds the key after a line ending in a
    // lone "\r", where a badly joined line would also spoil the value of Speed.
    const std::string added = SetIniValue("[Config]\nSpeed=9\r", "Config", "ImageDir", value);
    EXPECT_EQ(FindIniValue(added, "Config", "ImageDir"), value) << added;
    EXPECT_EQ(FindIniValue(added, "Config", "Speed"), "9") << added;
  }
}

// Taking a key out: its lines in that section go, every other byte stays.
TEST(IniRemove, TakesOnlyTheKeysLinesOfItsSection) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  // Duplicates must all go: the reader takes the first match, so removing only /a would bring /b
  // to light. A section keeps its header even when its last key is removed, and a key or section
  // that is not there leaves the text unchanged.
  const Case cases[] = {
      {"one line", "[Config]\nDelay=3\nImageDir=/x\nSpeed=9\n", "[Config]\nDelay=3\nSpeed=9\n"},
      {"any case, blanks, CRLF", "[config]\r\n imagedir = /x \r\nDelay=3\r\n", "[config]\r\nDelay=3\r\n"},
      {"every duplicate", "[Config]\nImageDir=/a\nImageDir=/b\n", "[Config]\n"},
      {"last line unended", "[Config]\nDelay=3\nImageDir=/x", "[Config]\nDelay=3\n"},
      {"other sections keep theirs", "[Desktop]\nImageDir=/d\n[Config]\nImageDir=/x\n[Zed]\nImageDir=/z\n",
       "[Desktop]\nImageDir=/d\n[Config]\n[Zed]\nImageDir=/z\n"},
      {"no such key", "[Config]\nDelay=3\n", "[Config]\nDelay=3\n"},
      {"no such section", "[Desktop]\nImageDir=/d\n", "[Desktop]\nImageDir=/d\n"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    const std::string after = RemoveIniKey(c.before, "Config", "ImageDir");
    EXPECT_EQ(after, c.after) << c.name;
    // Read back as well, so that the reader and the remover agree on which lines belong to the
    // key.
    EXPECT_EQ(FindIniValue(after, "Config", "ImageDir"), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::core
