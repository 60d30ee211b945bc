// dalvane: the screen saver program on Linux/X11.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "saver/core/startup/CommandLine.h"
#include "saver/core/startup/StartUp.h"
#include "saver/x11/X11Program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // A screen saver daemon may start us with its own conventions, naming its window here.
  const char* daemonWindow = std::getenv("XSCREENSAVER_WINDOW");
  const dalvane::core::DaemonConventions daemon{daemonWindow != nullptr ? std::optional<std::string>(daemonWindow)
                                                                         : std::nullopt};
  dalvane::x11::X11Program program;
  const int status = dalvane::core::RunStartUp(dalvane::core::ParseCommandLine(arguments, daemon), program);
  return status != 0 ? status : program.ExitStatus();
}
