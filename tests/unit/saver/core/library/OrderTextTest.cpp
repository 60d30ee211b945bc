// The order file's text: written and read back for any folder name, the
// first version still read, and text that is not ours ignored.
#include "saver/core/library/OrderText.h"

#include <gtest/gtest.h>

namespace dalvane::core {
namespace {

TEST(OrderText, ReadsBackWhatItWrites) {
  // The folder names hold what could break a text of lines: a carriage return at the end, a
  // newline, a tab, a delete, non-ASCII bytes, and "%41", which must come back as those three
  // characters and not as "A". The rounds reach both ends of the 64 bits, and one list holds the
  // same hash twice, so repeats have to survive.
  struct Case {
    std::string folder;
    std::uint64_t round;
    std::vector<std::uint64_t> shown;
  };
  const Case cases[] = {
      {"/home/me/Pictures", 0, {}},
      {"/home/me/Holiday\r", 7, {0x1, 0xFFFFFFFFFFFFFFFFull}},
      {"/mnt/two\nlines/%41", 18446744073709551615ull, {0xABCDEF0123456789ull, 0xABCDEF0123456789ull}},
      {std::string("tab\there, bell\a, delete\x7F, UTF-8 \xC3\xA9t\xC3\xA9"), 3, {42}},
      {"C:\\Users\\me\\Pictures", 1, {5, 6}},
  };
  for (const Case& c : cases) {
    const std::string text = FormatOrderText(c.folder, c.round, c.shown);
    // Three head lines (version, folder, round) and one line for each hash: two hashes make 5. A
    // newline from the folder name written raw would make it 6.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(3 + c.shown.size()))
        << "one line each, whatever the folder holds: " << testing::PrintToString(c.folder);
    EXPECT_EQ(ParseOrderText(text, c.folder), (SavedRound{c.round, c.shown, true}))
        << testing::PrintToString(c.folder);
    // Hashes can be added to a finished text without writing it anew, and must read back as if
    // they had been there from the start.
    std::string appended = text;
    for (const std::uint64_t hash : {0x10ull, 0x20ull}) appended += FormatShownLine(hash);
    std::vector<std::uint64_t> more = c.shown;
    more.insert(more.end(), {0x10, 0x20});
    EXPECT_EQ(ParseOrderText(appended, c.folder), (SavedRound{c.round, more, true})) << "shown lines added at the end";
  }
}

// The last pictures of the round before: one line after the round's, read
// back in order; one cut short keeps what it had; none, no line.
TEST(OrderText, LastPicturesOfTheRoundBefore) {
  const std::vector<std::uint64_t> before{0xA, 0xFFFFFFFFFFFFFFFFull, 0x3};
  const std::string text = FormatOrderText("/pics", 4, std::vector<std::uint64_t>{0x10}, before);
  EXPECT_EQ(text, "dalvane picture order 2\n/pics\nround 4\nlast a ffffffffffffffff 3\n10\n");
  EXPECT_EQ(ParseOrderText(text, "/pics"), (SavedRound{4, {0x10}, true, before}));
  // Reading the line stops at "3z", so the well-formed 4 behind it is lost too and only 0xA stays.
  // The shown hash on the next line is still read.
  EXPECT_EQ(ParseOrderText("dalvane picture order 2\n/pics\nround 4\nlast a 3z 4\n10\n", "/pics"),
            (SavedRound{4, {0x10}, true, {0xA}}));
  EXPECT_EQ(ParseOrderText("dalvane picture order 2\n/pics\nround 4\n10\nlast a\n", "/pics"),
            (SavedRound{4, {0x10}, true, {}}))
      << "only right after the round";
  EXPECT_EQ(FormatOrderText("/pics", 4, std::vector<std::uint64_t>{}), "dalvane picture order 2\n/pics\nround 4\n");
}

TEST(OrderText, FirstVersionIsReadAndMarkedForRewriting) {
  // "zz" is no hex number, and the line of twenty digits would need 80 bits. This version has no
  // round line, so the round reads as 0, and the false in the result sets it apart from text of
  // version 2.
  const std::string text = "dalvane picture order 1\r\n/pics\r\nzz\r\n\r\n1f\r\n12345678901234567890\r\nA0";
  EXPECT_EQ(ParseOrderText(text, "/pics"), (SavedRound{0, {0x1F, 0xA0}, false}))
      << "damaged lines and one past the 64 bits passed over, a last line without its end taken";
}

TEST(OrderText, TextOfAnotherFolderOrNotOursIsNothing) {
  // Each text misses by one thing: a slash too many after the folder, no round line, a negative
  // round, a round above 18446744073709551615, or a version not known yet.
  const std::string_view texts[] = {
      "",
      "something else\n/pics\n",
      "dalvane picture order 1\n/other\n1f\n",
      "dalvane picture order 2\n/other\nround 1\n1f\n",
      "dalvane picture order 2\n/pics/\nround 1\n",
      "dalvane picture order 2\n/pics\n1f\n",
      "dalvane picture order 2\n/pics\nround -1\n",
      "dalvane picture order 2\n/pics\nround 99999999999999999999\n",
      "dalvane picture order 3\n/pics\nround 1\n",
  };
  for (const std::string_view text : texts) EXPECT_EQ(ParseOrderText(text, "/pics"), std::nullopt) << text;
  // The stored line equals the folder's name letter for letter and is still refused, because the
  // name is compared in its escaped form, where "%" is "%25".
  EXPECT_EQ(ParseOrderText("dalvane picture order 2\n/50%\nround 1\n", "/50%"), std::nullopt)
      << "a percent sign is always escaped";
  EXPECT_EQ(ParseOrderText("dalvane picture order 2\n/50%25\nround 1\n", "/50%"), (SavedRound{1, {}, true}));
}

}  // namespace
}  // namespace dalvane::core
