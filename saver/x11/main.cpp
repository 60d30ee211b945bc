// dalvane: the screen saver program on Linux/X11.
#include <string>
#include <vector>

#include "saver/core/StartUp.h"
#include "saver/x11/X11Program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  dalvane::x11::X11Program program;
  const int status = dalvane::core::RunStartUp(arguments, program);
  return status != 0 ? status : program.ExitStatus();
}
