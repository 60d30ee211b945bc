// Ending the show on input, with and without the password check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/unit/saver/core/FakeShow.h"
#include "saver/core/show/ShowCycle.h"

namespace dalvane::core {
namespace {

using testing::FakePassword;
using testing::FakePictures;
using testing::FakeSettings;
using testing::FakeShowWindow;

class EndShowTest : public ::testing::Test {
 protected:
  // The cursor is placed before the show starts, because its position then becomes the reference
  // for later moves. Log and notices are cleared last, so the tests see only what their own input
  // causes.
  EndShowTest() {
    window.cursor = {100, 100};
    cycle.FormCreate();
    cycle.FormShow();
    window.log.clear();
    window.notices.clear();
  }

  FakeShowWindow window{{64, 48}};
  FakeSettings settings;
  FakePictures pictures;
  FakePassword password;
  fx::SeededRandom random{3};
  ShowCycle cycle{ShowServices{window, window, settings, pictures, password, random, '/'}};
};

// Ten pixels are still allowed, and each axis is measured by itself: {110, 90} is 10 off on both,
// about 14 in a straight line, and keeps the show. At 11 on one axis it ends.
TEST_F(EndShowTest, MovesWithinTenPixelsOfTheReferenceKeepTheShow) {
  cycle.MouseMove({110, 90});
  cycle.MouseMove({90, 110});
  EXPECT_FALSE(window.closed);
  cycle.MouseMove({111, 100});
  EXPECT_TRUE(window.closed);
}

// Each step is a single pixel, so comparing with the previous position would never end the show.
// Measured from y = 100, 110 is still within reach and 111 is not.
TEST_F(EndShowTest, SlowDriftAddsUpFromTheReference) {
  for (int y = 101; y <= 110; ++y) cycle.MouseMove({100, y});
  EXPECT_FALSE(window.closed);
  cycle.MouseMove({100, 111});
  EXPECT_TRUE(window.closed);
}

TEST_F(EndShowTest, KeyAndButtonEndTheShowAndTellTheSystem) {
  cycle.KeyDown();
  EXPECT_TRUE(window.closed);
  // The cursor is shown and hidden again around the password check even when nothing is asked. The
  // frame is released before the system and the host are told, and closing the window comes last.
  const std::vector<std::string> expected = {"cursor+", "cursor-", "release frame", "saver stopped", "restore host",
                                             "close"};
  EXPECT_EQ(window.log, expected);

  FakeShowWindow other{{64, 48}};
  ShowCycle second{ShowServices{other, other, settings, pictures, password, random, '/'}};
  second.FormCreate();
  second.FormShow();
  second.MouseDown();
  EXPECT_TRUE(other.closed);
}

TEST_F(EndShowTest, TestRunLeavesTheHostAlone) {
  // Set after the show has started, so the mode has to be read when the show ends and not
  // remembered from its start.
  settings.testMode = true;
  cycle.KeyDown();
  EXPECT_TRUE(window.closed);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "restore host"), 0);
  cycle.FormHide();
  // Down at show start, up and down around the request, up on hiding.
  EXPECT_EQ(window.cursorCount, 0);
}

TEST_F(EndShowTest, WithoutReadableSettingsTheShowEndsUntouched) {
  password.use = UsePassword::SettingsMissing;
  cycle.KeyDown();
  EXPECT_TRUE(window.closed);
  // With the settings missing, the show ends before the cursor is brought up for a prompt, unlike
  // the ordinary ending.
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "cursor+"), 0);
}

// The first two fields set up the fake; the other three are what must follow from them.
struct PasswordCase {
  UsePassword use;
  PasswordAnswer answer;
  bool ends;
  int prompts;
  bool notice;
};

// Named and printed from the values: gtest's default prints the struct's
// bytes, padding included, so the test names would change between builds.
const char* Name(UsePassword use) {
  switch (use) {
    case UsePassword::SettingsMissing: return "SettingsMissing";
    case UsePassword::ValueMissing: return "ValueMissing";
    case UsePassword::No: return "No";
    case UsePassword::Yes: return "Yes";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new enumerator is not handled.
  return "?";
}

const char* Name(PasswordAnswer answer) {
  switch (answer) {
    case PasswordAnswer::Verified: return "Verified";
    case PasswordAnswer::Rejected: return "Rejected";
    case PasswordAnswer::AccountRefused: return "AccountRefused";
    case PasswordAnswer::ProviderMissing: return "ProviderMissing";
    case PasswordAnswer::Unavailable: return "Unavailable";
  }
  return "?";
}

// Also serves as the test name, for example UseYesAnswerVerified. gtest accepts only letters,
// digits and underscores there and wants names to be unique, so two rows must not share both use
// and answer.
std::string Describe(const PasswordCase& c) { return std::string("Use") + Name(c.use) + "Answer" + Name(c.answer); }

void PrintTo(const PasswordCase& c, std::ostream* os) { *os << Describe(c); }

std::string PasswordCaseName(const ::testing::TestParamInfo<PasswordCase>& info) { return Describe(info.param); }

// Adds the parameter through the interface class because EndShowTest already derives from Test;
// TestWithParam would bring in a second Test base.
class PasswordTest : public EndShowTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordTest, AnswerDecidesWhetherTheShowEnds) {
  const PasswordCase& c = GetParam();
  password.use = c.use;
  password.answer = c.answer;
  bool flagDuringPrompt = false;
  // Runs while the prompt is up, the only moment at which the flag can be seen set; by the time
  // KeyDown returns it must be cleared again.
  password.duringPrompt = [&] { flagDuringPrompt = cycle.InPasswordDialog(); };
  // The running show has already changed the count, so the check is that it returns to this value,
  // not to zero.
  const int cursorBefore = window.cursorCount;
  cycle.KeyDown();
  EXPECT_EQ(window.closed, c.ends);
  EXPECT_EQ(password.prompts, c.prompts);
  EXPECT_EQ(flagDuringPrompt, c.prompts > 0);
  EXPECT_FALSE(cycle.InPasswordDialog());
  EXPECT_EQ(window.cursorCount, cursorBefore);
  EXPECT_EQ(!window.notices.empty(), c.notice);
}

// The rows without a password carry Rejected on purpose: they end with no prompt, so the answer
// was never asked for. A missing provider ends the show just as a verified password does. Rejected
// keeps it going silently, while Unavailable and AccountRefused keep it going with a notice.
INSTANTIATE_TEST_SUITE_P(
    Answers, PasswordTest,
    ::testing::Values(PasswordCase{UsePassword::No, PasswordAnswer::Rejected, true, 0, false},
                      PasswordCase{UsePassword::ValueMissing, PasswordAnswer::Rejected, true, 0, false},
                      PasswordCase{UsePassword::Yes, PasswordAnswer::Verified, true, 1, false},
                      PasswordCase{UsePassword::Yes, PasswordAnswer::Rejected, false, 1, false},
                      PasswordCase{UsePassword::Yes, PasswordAnswer::ProviderMissing, true, 1, false},
                      PasswordCase{UsePassword::Yes, PasswordAnswer::Unavailable, false, 1, true},
                      PasswordCase{UsePassword::Yes, PasswordAnswer::AccountRefused, false, 1, true}),
    PasswordCaseName);

TEST_F(EndShowTest, RefusedAccountSaysWhyTheShowGoesOn) {
  password.use = UsePassword::Yes;
  password.answer = PasswordAnswer::AccountRefused;
  cycle.KeyDown();
  EXPECT_FALSE(window.closed);
  ASSERT_FALSE(window.notices.empty());
  EXPECT_EQ(window.notices.back().text, kAccountRefusedNotice);
}

TEST_F(EndShowTest, TwoMovesAfterARefusedPasswordAreIgnored) {
  password.use = UsePassword::Yes;
  password.answer = PasswordAnswer::Rejected;
  cycle.KeyDown();
  ASSERT_FALSE(window.closed);
  // Both moves are far beyond ten pixels, so only the allowance after a refusal can hold them
  // back. The third move prompts again and is refused too, yet the key that follows prompts at
  // once: the allowance covers moves, not keys.
  cycle.MouseMove({500, 500});
  cycle.MouseMove({0, 0});
  EXPECT_EQ(password.prompts, 1);
  cycle.MouseMove({400, 400});
  EXPECT_EQ(password.prompts, 2);
  // And a key brings the prompt back.
  cycle.KeyDown();
  EXPECT_EQ(password.prompts, 3);
}

TEST_F(EndShowTest, ActivationAndDeactivation) {
  cycle.Activated();
  cycle.Deactivated();
  // The fixture emptied the log, so these entries are all that the two calls produce together, in
  // this order.
  const std::vector<std::string> expected = {"maximise", "saver running", "raise"};
  EXPECT_EQ(window.log, expected);
}

}  // namespace
}  // namespace dalvane::core
