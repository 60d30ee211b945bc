// dalvane-setup: makes Dalvane Lite the active screen saver (/tx) or opens
// the maker's web site (/wb). It prints nothing and always ends with 0.
#include "setup/core/SetupPlan.h"
#include "setup/core/Switch.h"
#include "setup/linux/LinuxSetupSystem.h"

int main(int argc, char** argv) {
  using namespace dalvane::setup;
  const SetupAction action = ParseSwitch(argc > 1 ? argv[1] : "");
  LinuxSetupSystem system;
  RunSetup(action, system, DALVANE_WEB_ADDRESS);
  return 0;
}
