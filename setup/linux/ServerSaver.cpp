// The decision of what to hand the server; the X call lives elsewhere.
#include "setup/linux/ServerSaver.h"

namespace dalvane::setup {

void SwitchSavingOn(ServerSaverSettings& settings) {
  std::optional<ServerSaverValues> values = settings.Get();
  if (!values || values->timeoutSeconds > 0 || settings.DaemonRunning()) return;
  values->timeoutSeconds = kDefaultTimeoutSeconds;
  settings.Set(*values);
}

}  // namespace dalvane::setup
