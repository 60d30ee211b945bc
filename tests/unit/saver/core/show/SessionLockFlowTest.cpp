// The show as the session's lock, and the prompt's text, on made-up answers.
#include <gtest/gtest.h>

#include "saver/core/show/PasswordEntry.h"
#include "saver/core/show/SessionLockFlow.h"

namespace dalvane::core {
namespace {

using Step = SessionLockFlow::Step;

TEST(SessionLockFlow, ShowsOnlyOnceLockedAndUnlocksOnlyAfterTheRightPassword) {
  SessionLockFlow flow;
  EXPECT_FALSE(flow.ShowRuns());
  EXPECT_EQ(flow.Locked(), Step::StartShow);
  EXPECT_TRUE(flow.ShowRuns());
  for (PasswordAnswer answer : {PasswordAnswer::Rejected, PasswordAnswer::AccountRefused,
                                PasswordAnswer::ProviderMissing, PasswordAnswer::Unavailable}) {
    flow.Answered(answer);
    EXPECT_EQ(flow.Closing(), Step::KeepShowing) << static_cast<int>(answer);
    EXPECT_TRUE(flow.ShowRuns());
  }
  flow.Answered(PasswordAnswer::Verified);
  EXPECT_EQ(flow.Closing(), Step::Unlock);
  EXPECT_FALSE(flow.ShowRuns());
  // The compositor's word after the unlock changes nothing.
  EXPECT_EQ(flow.Finished(), Step::Wait);
}

TEST(SessionLockFlow, ACloseWithoutAnyAnswerKeepsTheLock) {
  SessionLockFlow flow;
  flow.Locked();
  EXPECT_EQ(flow.Closing(), Step::KeepShowing);
}

TEST(SessionLockFlow, RefusedWhenTheCompositorDoesNotLock) {
  SessionLockFlow flow;
  EXPECT_EQ(flow.Finished(), Step::EndRefused);
  EXPECT_FALSE(flow.ShowRuns());
  EXPECT_EQ(flow.Locked(), Step::Wait) << "too late: the lock was refused";
  EXPECT_EQ(flow.Closing(), Step::Wait);
}

TEST(SessionLockFlow, EndsWhenTheCompositorEndsTheLock) {
  SessionLockFlow flow;
  flow.Locked();
  EXPECT_EQ(flow.Finished(), Step::EndUnlocked);
  EXPECT_FALSE(flow.ShowRuns());
}

TEST(PasswordEntry, TypesErasesAndTakes) {
  PasswordEntry entry;
  entry.Type("p");
  entry.Type("\xc3\xa4");  // a-umlaut, two bytes
  entry.Type("\r");        // control characters are no text
  entry.Type("s");
  EXPECT_EQ(entry.Characters(), 3u);
  entry.Erase();
  entry.Erase();  // both bytes of the umlaut
  EXPECT_EQ(entry.Characters(), 1u);
  entry.Type("w");
  EXPECT_EQ(entry.Take(), "pw");
  EXPECT_EQ(entry.Characters(), 0u);
  EXPECT_EQ(entry.Take(), "");
  entry.Erase();  // nothing to erase
  entry.Type("x");
  entry.Clear();
  EXPECT_EQ(entry.Take(), "");
}

TEST(PasswordEntry, StopsAtTheLongestPasswordWithoutSplittingACharacter) {
  PasswordEntry entry;
  for (std::size_t i = 0; i + 1 < PasswordEntry::kMostBytes; ++i) entry.Type("a");
  entry.Type("\xc3\xa4");  // one byte left: the two-byte character stays out
  entry.Type("b");
  const std::string password = entry.Take();
  EXPECT_EQ(password.size(), PasswordEntry::kMostBytes);
  EXPECT_EQ(password.back(), 'b');
}

}  // namespace
}  // namespace dalvane::core
