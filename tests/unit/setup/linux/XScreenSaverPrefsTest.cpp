// Registering the saver in ~/.xscreensaver texts: every other byte is kept.
#include <gtest/gtest.h>

#include <string>

#include "setup/linux/XScreenSaverPrefs.h"

namespace dalvane::setup {
namespace {

constexpr const char* kSaver = "/usr/bin/dalvane";
// The line added for kSaver when no entry can be reused. It ends in the literal separator,
// backslash and n, without a line end: a case adds a plain line end where the entry closes the
// value.
const std::string kEntry = "\t\t\t\t\"Dalvane Lite\"  /usr/bin/dalvane --root\t\t\t\t\\n";

// One whole preferences text before and after registering. The texts are compared byte for byte,
// so tabs and blank lines in them matter.
struct PrefsCase {
  const char* name;
  std::string before;
  std::string after;
};

void PrintTo(const PrefsCase& c, std::ostream* out) { *out << c.name; }

// selected is the entry's number from 0, counting disabled entries but not blank ones. In the
// typical file maze, superquadrics, other and xanalogtv are 0 to 3, so the new entry is 4. In the
// blank-entries case five separators enclose only one, two and three, so it is 3. A reused entry
// keeps its place: behind maze it is 1. Keys already there are changed in place and keep the
// blanks after the colon, or get a tab if there were none; missing ones are added at the end, in
// the order programs, mode, selected.
const PrefsCase kCases[] = {
    {"MissingFile", "", "programs:\t\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t0\n"},
    {"TypicalFileKeepsOtherProgramsAndLines",
     "# XScreenSaver Preferences File\n"
     "timeout:\t0:10:00\n"
     "mode:\t\trandom\n"
     "selected:\t3\n"
     "\n"
     "programs:\t\t\t\t\t\t      \\\n"
     "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
     "- GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
     "  \"My: Label\"  /usr/local/bin/other --flag 'x y'\t\\n\\\n"
     "\t\t\t\txanalogtv -root\t\t\t\t    \\n\n"
     "\n"
     "pointerPollTime:\t0:00:05\n",
     "# XScreenSaver Preferences File\n"
     "timeout:\t0:10:00\n"
     "mode:\t\tone\n"
     "selected:\t4\n"
     "\n"
     "programs:\t\t\t\t\t\t      \\\n"
     "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
     "- GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
     "  \"My: Label\"  /usr/local/bin/other --flag 'x y'\t\\n\\\n"
     "\t\t\t\txanalogtv -root\t\t\t\t    \\n\\\n" +
         kEntry +
         "\n"
         "\n"
         "pointerPollTime:\t0:00:05\n"},
    // The settings program adds options to the entry; it is still ours, and
    // a disabled entry is enabled again.
    {"DisabledEntryWithOptionsIsReused",
     "mode:\trandom\n"
     "programs:\t\\\n"
     "  maze -root \\n\\\n"
     "-\t\"Dalvane Lite\"  /usr/bin/dalvane --root --speed 40\t\\n\\\n"
     "  qix -root \\n\n",
     "mode:\tone\n"
     "programs:\t\\\n"
     "  maze -root \\n\\\n"
     " \t\"Dalvane Lite\"  /usr/bin/dalvane --root --speed 40\t\\n\\\n"
     "  qix -root \\n\n"
     "selected:\t\t1\n"},
    // A visual name that starts with "-" would lead the enabled entry and
    // disable it again: it goes with the mark.
    {"DisabledEntryWithADashedVisualIsEnabled",
     "programs:\\\n"
     "  maze -root \\n\\\n"
     "--: \"Dalvane Lite\" /usr/bin/dalvane --root\\n\n",
     "programs:\\\n"
     "  maze -root \\n\\\n"
     "    \"Dalvane Lite\" /usr/bin/dalvane --root\\n\n"
     "mode:\t\tone\nselected:\t\t1\n"},
    {"BareNameIsReused", "programs: dalvane --root --delay 3 \\n\n",
     "programs: dalvane --root --delay 3 \\n\nmode:\t\tone\nselected:\t\t0\n"},
    {"OtherInstallIsNotReused", "programs: /opt/old/dalvane --root\\n\n",
     "programs: /opt/old/dalvane --root\\n\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t1\n"},
    // Blank entries are not counted; an escaped backslash before n is no separator.
    {"BlankEntriesAndEscapedBackslash",
     "programs:\\\n"
     "  \\n\\\n"
     "  one -root\\n\\\n"
     "  two --text 'a\\\\nb'\\n\\\n"
     "    \\n\\\n"
     "  three -root\\n\n",
     "programs:\\\n"
     "  \\n\\\n"
     "  one -root\\n\\\n"
     "  two --text 'a\\\\nb'\\n\\\n"
     "    \\n\\\n"
     "  three -root\\n\\\n" +
         kEntry + "\nmode:\t\tone\nselected:\t\t3\n"},
    {"LastEntryWithoutSeparator", "programs: one -root \\n\\\n  two -root\n",
     "programs: one -root \\n\\\n  two -root\\n\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t2\n"},
    {"EmptyProgramsValue", "programs:\nmode: blank\n",
     "programs:\\\n" + kEntry + "\nmode: one\nselected:\t\t0\n"},
    {"NoProgramsAndNoFinalNewline", "timeout:\t0:05:00",
     "timeout:\t0:05:00\nprograms:\t\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t0\n"},
    {"ValuesWithoutBlankAfterColon", "mode:random\nselected:7\nprograms: a\\n\n",
     "mode:\tone\nselected:\t1\nprograms: a\\n\\\n" + kEntry + "\n"},
    {"DanglingContinuationAtTheEnd", "programs: a\\n\\",
     "programs: a\\n\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t1\n"},
    // The last entry ends in a continuation but no separator: the new entry
    // must not merge into it.
    {"LastEntryDanglingContinuation", "programs: one -root \\n\\\n  two -root \\\n",
     "programs: one -root \\n\\\n  two -root \\n\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t2\n"},
    {"LastEntryDanglingContinuationAtEndOfFile", "programs: one -root \\",
     "programs: one -root \\n\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t1\n"},
    {"CommentsAreNotResources", "# programs: fake\n! mode: x\n",
     "# programs: fake\n! mode: x\nprograms:\t\\\n" + kEntry + "\nmode:\t\tone\nselected:\t\t0\n"},
    // A value continued over two lines becomes one line; the line after it stays.
    {"ContinuedScalarValue", "selected: 1\\\n2\ntimeout: 1\nprograms: a\\n\n",
     "selected: 1\ntimeout: 1\nprograms: a\\n\\\n" + kEntry + "\nmode:\t\tone\n"},
};

class PrefsTest : public ::testing::TestWithParam<PrefsCase> {};

TEST_P(PrefsTest, RegistersTheSaverOnce) {
  // The result is fed back in below. The second pass must recognise the entry, find it enabled and
  // selected, and return the same bytes; otherwise each install would let the file grow or drift.
  const std::string after = RegisterSaverInPrefs(GetParam().before, kSaver);
  EXPECT_EQ(after, GetParam().after);
  // Installing again changes nothing at all.
  EXPECT_EQ(RegisterSaverInPrefs(after, kSaver), after);
}

// GoogleTest takes these names into the test names, so they must be unique and made of letters and
// digits, without blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Table, PrefsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WordCase {
  const char* word;
  bool plain;
};

// The quotes keep an empty word or one with blanks visible in a failure message.
void PrintTo(const WordCase& c, std::ostream* out) { *out << "\"" << c.word << "\""; }

class PlainWordTest : public ::testing::TestWithParam<WordCase> {};

// The saver's path stands unquoted in the command of the entry, as kEntry shows, so a path with
// characters that a shell or the preferences format reads specially has to be turned down.
TEST_P(PlainWordTest, AcceptsOnlyPlainPathCharacters) {
  EXPECT_EQ(IsPlainCommandWord(GetParam().word), GetParam().plain) << GetParam().word;
}

// Besides letters and digits, the accepted paths hold slash, dot, dash, underscore, plus and
// comma. A dash is fine inside a word but not at its start, and an empty word is refused.
// "/opt/a\\nb/dalvane" holds a backslash followed by n, which the preferences text uses as its
// entry separator. The last case holds two bytes outside ASCII, so the rule works on bytes and not
// on letters of a language.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainWordTest,
    ::testing::Values(WordCase{"/usr/bin/dalvane", true}, WordCase{"/opt/dl-1.0/bin_x/da+lv,ane", true},
                      WordCase{"", false}, WordCase{"-root", false}, WordCase{"/opt/my saver/dalvane", false},
                      WordCase{"/opt/it's/dalvane", false}, WordCase{"/opt/\"q\"/dalvane", false},
                      WordCase{"/opt/$HOME/dalvane", false}, WordCase{"/opt/a;b/dalvane", false},
                      WordCase{"/opt/a\\nb/dalvane", false}, WordCase{"/opt/a\tb", false},
                      WordCase{"/opt/\xc3\xa9/dalvane", false}));

}  // namespace
}  // namespace dalvane::setup
