// Maps the first argument to an action.
#include "setup/core/Switch.h"

namespace dalvane::setup {

SetupAction ParseSwitch(std::string_view firstArg) {
  const std::string_view head = firstArg.substr(0, 3);
  if (head == "/tx") return SetupAction::Install;
  if (head == "/wb") return SetupAction::OpenWebSite;
  return SetupAction::Nothing;
}

}  // namespace dalvane::setup
