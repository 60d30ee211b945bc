// The prompt's keys and clicks, and the box it draws.
#include "saver/core/show/PasswordPrompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/unit/saver/core/show/RecordingSurface.h"

namespace dalvane::core {
namespace {

using Key = PasswordPrompt::Key;
using State = PasswordPrompt::State;

// The text typed comes out as three bytes: "s" and the two of é stay, "x" is typed and then
// erased, and the empty text adds nothing. Every key before Enter must leave the answer at
// Waiting.
TEST(PasswordPrompt, KeysTypeEraseSubmitAndCancel) {
  PasswordPrompt prompt;
  prompt.Press(Key::Other, "s");
  prompt.Press(Key::Other, "\xC3\xA9");  // é: one character, two bytes
  prompt.Press(Key::Other, "x");
  prompt.Press(Key::Erase, "");
  prompt.Press(Key::Other, "");  // a key that types nothing (Shift)
  EXPECT_EQ(prompt.Answer(), State::Waiting);
  prompt.Press(Key::Enter, "");
  EXPECT_EQ(prompt.Answer(), State::Submitted);
  // Answered: later keys change nothing.
  prompt.Press(Key::Other, "z");
  // An Escape after Enter must neither turn Submitted into Cancelled nor wipe the password that is
  // about to be taken.
  prompt.Press(Key::Escape, "");
  EXPECT_EQ(prompt.Answer(), State::Submitted);
  EXPECT_EQ(prompt.TakePassword(), "s\xC3\xA9");
  EXPECT_EQ(prompt.TakePassword(), "") << "taken once";

  // An answer is final, so cancelling needs a prompt of its own.
  PasswordPrompt cancelled;
  cancelled.Press(Key::Other, "abc");
  cancelled.Press(Key::Escape, "");
  EXPECT_EQ(cancelled.Answer(), State::Cancelled);
  EXPECT_EQ(cancelled.TakePassword(), "") << "a cancelled prompt keeps nothing";
}

TEST(PasswordPrompt, ClicksOnTheButtonsAnswerElsewhereNothing) {
  struct Case {
    const char* name;
    int scale;
    fx::Point at;
    State expected;
  };
  // Points are in the scaled box's pixels. OK's {160, 100} becomes {320, 200} at scale 2, while
  // {160, 100} there stands for {80, 50} unscaled, which is on no button.
  const Case cases[] = {
      {"OK", 1, {160, 100}, State::Submitted},
      {"Cancel", 1, {300, 119}, State::Cancelled},
      {"the field", 1, {160, 50}, State::Waiting},
      {"between the buttons", 1, {240, 100}, State::Waiting},
      {"OK at scale 2", 2, {320, 200}, State::Submitted},
      {"where OK is at scale 1, at scale 2", 2, {160, 100}, State::Waiting},
  };
  for (const Case& c : cases) {
    // A fresh prompt for each case, since an earlier click's answer would stand.
    PasswordPrompt prompt(c.scale);
    prompt.Click(c.at);
    EXPECT_EQ(prompt.Answer(), c.expected) << c.name;
  }
}

TEST(PasswordPrompt, BoxShowsAStarACharacterAndItsStatus) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    PasswordPrompt prompt(scale);
    // Five characters more than the forty stars that may be drawn.
    for (int i = 0; i < 45; ++i) prompt.Press(Key::Other, "k");
    prompt.SetStatus(kPromptChecking);
    testing::RecordingSurface surface;
    prompt.Draw(surface);
    EXPECT_EQ(PasswordPrompt::Size(scale), (fx::Size{340 * scale, 130 * scale}));
    ASSERT_FALSE(surface.fills.empty());
    // The background has to be the first fill, or it would cover what was drawn before it.
    EXPECT_EQ(surface.fills[0].area, (fx::Rect{0, 0, 340 * scale, 130 * scale}));
    EXPECT_EQ(surface.fills[0].colour, 0xC0C0C0u);
    // The field is found by its rectangle, 310 by 25 at scale 1, so other fills may come before or
    // after it.
    const auto field = std::find_if(surface.fills.begin(), surface.fills.end(), [&](const auto& fill) {
      return fill.area == fx::Rect{15 * scale, 40 * scale, 325 * scale, 65 * scale};
    });
    // Stops the test here if there is no such fill, because the next line dereferences the
    // iterator.
    ASSERT_NE(field, surface.fills.end());
    EXPECT_EQ(field->colour, 0xFFFFFFu);
    std::vector<std::string> texts;
    for (const auto& text : surface.texts) {
      texts.push_back(text.text);
      // This checks the point where a text starts, not how far it reaches.
      EXPECT_TRUE(fx::Contains(fx::Rect{0, 0, 340 * scale, 130 * scale}, text.at)) << text.text;
    }
    // At most forty stars, however long the password.
    EXPECT_EQ(texts, (std::vector<std::string>{kPromptQuestion, std::string(40, '*'), kPromptChecking, "OK",
                                               "Cancel"}));
    EXPECT_EQ(surface.texts[0].font, (Font{Face::PromptBold, 12 * scale}));
  }
}

}  // namespace
}  // namespace dalvane::core
