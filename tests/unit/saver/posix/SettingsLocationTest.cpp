/*
 * Checks how the paths of the settings file and the state folder follow from environment variables
 * and the password database's home. Each test passes in a lookup backed by a map, so the variables
 * of the machine running the tests have no effect.
 */
#include "saver/posix/SettingsLocation.h"

#include <gtest/gtest.h>

#include <map>

namespace dalvane::posix {
namespace {

struct LocationCase {
  const char* name;
  std::map<std::string, std::string> environment;
  std::optional<std::string> passwordHome;
  std::optional<std::string> expected;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class SettingsLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocation, FollowsTheConfigFolderRules) {
  const auto variables = GetParam().environment;
  // Keeps an unset variable (nullopt) apart from one set to an empty string, because the table has
  // cases for both.
  const EnvironmentLookup environment = [variables](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
  const std::optional<std::filesystem::path> path = SettingsFilePath(environment, GetParam().passwordHome);
  // Stops the test on a mismatch, so the expected value is read below only when it exists.
  ASSERT_EQ(path.has_value(), GetParam().expected.has_value());
  if (path) {
    EXPECT_EQ(path->string(), *GetParam().expected);
  }
}

// XDG_CONFIG_HOME counts only as an absolute path; "cfg" and "" fall through to HOME, which in
// turn wins over the password database's home. An empty HOME with no other home gives no path.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLocation,
    ::testing::Values(
        LocationCase{"ConfigHome", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, std::nullopt,
                     "/cfg/dalvane/Dalvane.INI"},
        LocationCase{"HomeDefault", {{"HOME", "/home/u"}}, "/pw", "/home/u/.config/dalvane/Dalvane.INI"},
        LocationCase{"RelativeConfigHomeIgnored", {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}}, std::nullopt,
                     "/home/u/.config/dalvane/Dalvane.INI"},
        LocationCase{"EmptyConfigHomeIgnored", {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, std::nullopt,
                     "/home/u/.config/dalvane/Dalvane.INI"},
        LocationCase{"PasswordDatabaseHome", {}, "/pw", "/pw/.config/dalvane/Dalvane.INI"},
        LocationCase{"NoHomeAtAll", {{"HOME", ""}}, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

TEST(StateFolder, FollowsTheStateFolderRules) {
  // The returned lambda holds its own copy of the map, so it stays valid after this call has
  // ended.
  const auto lookup = [](std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
      const auto found = variables.find(name);
      if (found == variables.end()) return std::nullopt;
      return found->second;
    };
  };
  EXPECT_EQ(StateFolderPath(lookup({{"XDG_STATE_HOME", "/st"}, {"HOME", "/home/u"}}), "/pw"), "/st/dalvane");
  EXPECT_EQ(StateFolderPath(lookup({{"XDG_STATE_HOME", "st"}, {"HOME", "/home/u"}}), "/pw"),
            "/home/u/.local/state/dalvane");
  EXPECT_EQ(StateFolderPath(lookup({}), "/pw"), "/pw/.local/state/dalvane");
  // XDG_CONFIG_HOME has no say in the state folder, so without any home there is no path.
  EXPECT_EQ(StateFolderPath(lookup({{"XDG_CONFIG_HOME", "/cfg"}}), std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace dalvane::posix
