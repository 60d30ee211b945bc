// The daemon's picture folder from ~/.xscreensaver texts as the daemon writes
// them, and as people edit them by hand.
#include "saver/core/settings/DaemonPreferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dalvane::core {
namespace {

TEST(DaemonPictureFolder, ReadsTheDaemonsPreferences) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"mode:\tone\nchooseRandomImages:\tTrue\nimageDirectory:\t/home/me/Pictures\n", "/home/me/Pictures"},
      {"imageDirectory:  ~/Pictures/Holidays  \r\nchooseRandomImages: true\r\n", "/home/me/Pictures/Holidays"},
      {"chooseRandomImages:\tFalse\nimageDirectory:\t/home/me/Pictures\n", std::nullopt},
      {"chooseRandomImages:\tTrue\nimageDirectory:\t\n", std::nullopt},
      {"chooseRandomImages:\tTrue\n", std::nullopt},
      {"", std::nullopt},
      // A value may go on in the next line, as the daemon's own reader allows.
      {"chooseRandomImages:\tyes\nimageDirectory:\t\\\n\t/home/me/Pictures\n", "/home/me/Pictures"},
      // Blanks before the name, and the last of two lines wins.
      {"  chooseRandomImages: On\nimageDirectory: /old\nimageDirectory: /new\n", "/new"},
      // A line in the programs list that looks like a resource is part of the list.
      {"programs:\t\\\n  imageDirectory: /not/this\t\\n\\\n\nchooseRandomImages: True\n", std::nullopt},
      // Comments hold no resource.
      {"chooseRandomImages: True\n! imageDirectory: /commented\n# imageDirectory: /too\n", std::nullopt},
  };
  for (const auto& [text, folder] : cases) EXPECT_EQ(DaemonPictureFolder(text, "/home/me"), folder) << text;
}

}  // namespace
}  // namespace dalvane::core
