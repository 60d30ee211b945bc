// dalvane: the screen saver program on Linux/X11.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "saver/core/HostOptions.h"
#include "saver/core/StartUp.h"
#include "saver/x11/HostedShow.h"
#include "saver/x11/X11Program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);

  // A screen saver daemon's command line: the show runs inside its window.
  const char* daemonWindow = std::getenv("XSCREENSAVER_WINDOW");
  const dalvane::core::HostParse host = dalvane::core::ParseHostOptions(
      arguments, daemonWindow != nullptr ? std::optional<std::string>(daemonWindow) : std::nullopt);
  if (host.hosted) {
    if (host.error) {
      std::fprintf(stderr, "dalvane: %s\n", host.error->c_str());
      return 1;
    }
    return dalvane::x11::RunHostedShow(host.options);
  }

  dalvane::x11::X11Program program;
  const int status = dalvane::core::RunStartUp(arguments, program);
  return status != 0 ? status : program.ExitStatus();
}
