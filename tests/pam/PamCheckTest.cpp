// The PAM check against the tests' own configuration: what each PAM answer
// means for the show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "saver/posix/PamCheck.h"

namespace dalvane::posix {
namespace {

// The test module reads its mode from the environment at each call, so setting the variable before
// CheckPassword is enough to choose its answer.
TEST(PamCheckTest, AnswersMapToTheShowsOutcomes) {
  struct Case {
    const char* name;
    std::string user;
    std::string password;
    const char* mode;  // the test module's DALVANE_TEST_PAM_MODE
    PamOutcome expected;
  };
  // The last case fixes the order of the checks: a wrong password is rejected as such, and the
  // expired account is not revealed.
  const Case cases[] = {
      {"right password", "someone", DALVANE_TEST_PAM_PASSWORD, nullptr, PamOutcome::Verified},
      {"wrong password", "someone", "wrong-horse", nullptr, PamOutcome::Rejected},
      {"empty password", "someone", "", nullptr, PamOutcome::Rejected},
      {"service cannot be reached", "someone", DALVANE_TEST_PAM_PASSWORD, "unavailable", PamOutcome::Unavailable},
      {"no user name", "", DALVANE_TEST_PAM_PASSWORD, nullptr, PamOutcome::Unavailable},
      // The right password of an account that may not log in now.
      {"expired account", "someone", DALVANE_TEST_PAM_PASSWORD, "expired", PamOutcome::AccountRefused},
      {"locked account", "someone", DALVANE_TEST_PAM_PASSWORD, "locked", PamOutcome::AccountRefused},
      {"password to change", "someone", DALVANE_TEST_PAM_PASSWORD, "new-password", PamOutcome::AccountRefused},
      {"wrong password of an expired account", "someone", "wrong-horse", "expired", PamOutcome::Rejected},
  };
  for (const Case& c : cases) {
    if (c.mode != nullptr) {
      setenv("DALVANE_TEST_PAM_MODE", c.mode, 1);
    } else {
      // The variable outlasts a case. Left at "unavailable", it would give the next case, the one
      // without a user name, its expected outcome for the wrong reason.
      unsetenv("DALVANE_TEST_PAM_MODE");
    }
    EXPECT_EQ(CheckPassword(c.user, c.password), c.expected) << c.name;
  }
  // The last case leaves "expired" set, which later tests in this process must not inherit.
  unsetenv("DALVANE_TEST_PAM_MODE");
}

// Answers PAM's questions from a script and records them.
class ScriptedAnswers final : public PamAnswerer {
 public:
  explicit ScriptedAnswers(std::vector<std::string> replies) : m_replies(std::move(replies)) {}
  bool Answer(const PamPrompt& prompt, std::string& reply) override {
    // Recorded before the script is consulted, so a question that gets no answer still counts as
    // asked.
    asked.push_back(prompt.text);
    // A script that has run out stands for a user who cancels.
    if (m_next >= m_replies.size()) return false;
    reply = m_replies[m_next++];
    return true;
  }
  void Tell(const std::string&, bool) override {}
  std::vector<std::string> asked;

 private:
  std::vector<std::string> m_replies;
  std::size_t m_next = 0;
};

// A full change takes three replies: the current password, the new one and its repetition. The
// shorter scripts end where the change is expected to stop.
TEST(PamCheckTest, ChangeAsksEachQuestionAndStopsOnCancel) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    PamOutcome expected;
  };
  const Case cases[] = {
      {"changed", {DALVANE_TEST_PAM_PASSWORD, "new-horse", "new-horse"}, PamOutcome::Verified},
      {"wrong current password", {"wrong-horse"}, PamOutcome::Rejected},
      {"cancelled at the first question", {}, PamOutcome::Rejected},
      {"new passwords differ", {DALVANE_TEST_PAM_PASSWORD, "new-horse", "other-horse"}, PamOutcome::Rejected},
  };
  for (const Case& c : cases) {
    ScriptedAnswers answers(c.replies);
    EXPECT_EQ(ChangePassword("someone", answers), c.expected) << c.name;
    // Without this, the cancelled case would also pass if ChangePassword refused without asking
    // anything.
    EXPECT_FALSE(answers.asked.empty()) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::posix
