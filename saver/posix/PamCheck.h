// Checking the user's own password through PAM. Blocking (a wrong password
// costs PAM's fail delay), so callers run it off the GUI thread.
#pragma once

#include <string>

namespace dalvane::posix {

enum class PamOutcome {
  Verified,
  Rejected,     // wrong password, unknown user, too many tries
  AccountRefused,  // right password, but the account may not log in now (expired, locked, outside its hours)
  Unavailable,  // no service configuration, or PAM itself failed
};

inline constexpr const char* kPamService = "dalvane";

// Whether the service has a configuration file of its own.
bool PamServiceConfigured();

// Asks PAM for `user`'s password under the "dalvane" service, answering
// every hidden prompt with `password`, then whether the account may log in
// now at all.
PamOutcome CheckPassword(const std::string& user, const std::string& password);

// Changes `user`'s password: `answer` is asked for each prompt PAM makes
// (its text and whether the reply is shown) and returns nothing to cancel.
struct PamPrompt {
  std::string text;
  bool echo = false;
};
class PamAnswerer {
 public:
  virtual ~PamAnswerer() = default;
  // False cancels the conversation. `reply` is wiped by the caller after use.
  virtual bool Answer(const PamPrompt& prompt, std::string& reply) = 0;
  virtual void Tell(const std::string& message, bool error) = 0;
};
PamOutcome ChangePassword(const std::string& user, PamAnswerer& answerer);

// The name of the user running the program; empty when unknown.
std::string CurrentUserName();

}  // namespace dalvane::posix
