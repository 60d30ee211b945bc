// The setup tool on Windows: /tx makes "Dalvane Lite.scr" the system's screen
// saver, /wb opens the maker's web site. No window, exit code 0 always.
#include <windows.h>

#include <cstdlib>

#include "setup/core/SetupPlan.h"
#include "setup/core/Switch.h"
#include "setup/win32/Win32SetupSystem.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace dalvane::setup;
  // The C runtime's splitting of the command line: blanks separate, double
  // quotes group and are removed.
  const SetupAction action = ParseSwitch(__argc > 1 ? __argv[1] : "");
  Win32SetupSystem system;
  RunSetup(action, system, DALVANE_WEB_ADDRESS);
  return 0;
}
