// The platform's password check, which the show asks before it ends.
#pragma once

#include "saver/core/settings/PasswordSetting.h"

namespace dalvane::core {

enum class PasswordAnswer {
  Verified,         // the show may end
  Rejected,         // wrong password or cancelled: the show goes on
  AccountRefused,   // right password, but the account may not log in now: the show goes on with a notice
  ProviderMissing,  // the platform has no password provider: the show ends unchecked
  Unavailable,      // a provider exists but failed: the show goes on with a notice
};

class PasswordProvider {
 public:
  virtual ~PasswordProvider() = default;
  virtual UsePassword ReadUsePassword() = 0;
  // Shows the prompt owned by the show window; the show keeps running
  // underneath (its ticks and paints go on) until the prompt closes.
  virtual PasswordAnswer Verify() = 0;
};

}  // namespace dalvane::core
