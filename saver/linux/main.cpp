// dalvane: the screen saver program on Linux, on X11 or on a Wayland compositor.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "saver/core/startup/CommandLine.h"
#include "saver/core/startup/FrontEndChoice.h"
#include "saver/core/startup/RunMode.h"
#include "saver/core/startup/ProgramQuestions.h"
#include "saver/core/startup/StartUp.h"
#include "saver/core/idle/IdleCommand.h"
#include "saver/posix/IdleStartExec.h"
#include "saver/wayland/WaylandGlobals.h"
#include "saver/wayland/WaylandProgram.h"
#include "saver/x11/X11Program.h"

namespace {

// Serves both front ends. A status other than 0 from RunStartUp becomes the exit code; at 0 the
// program's own ExitStatus decides.
template <typename Program>
int Run(const dalvane::core::CommandLine& line, Program& program) {
  const int status = dalvane::core::RunStartUp(line, program);
  return status != 0 ? status : program.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Tested on the raw arguments, ahead of ParseCommandLine and of either front end being built,
  // and its result is the exit code.
  if (dalvane::core::IsIdleCommand(arguments)) return dalvane::posix::ExecIdleStart(arguments);
  // A screen saver daemon may start us with its own conventions, naming its window here.
  const char* daemonWindow = std::getenv("XSCREENSAVER_WINDOW");
  // Unset gives nullopt, while a variable set but empty is kept as an empty string for
  // ParseCommandLine to judge.
  const dalvane::core::DaemonConventions daemon{daemonWindow != nullptr ? std::optional<std::string>(daemonWindow)
                                                                         : std::nullopt};
  const dalvane::core::CommandLine line = dalvane::core::ParseCommandLine(arguments, daemon);
  // --help, --version: answered before any display is looked for.
  if (const auto status = dalvane::core::AnswerProgramQuestions(line, std::cout, std::cerr)) return *status;
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  // An empty WAYLAND_DISPLAY counts as unset. CompositorOffersShowShell is handed over uncalled,
  // so ChooseFrontEnd decides whether the compositor is asked.
  const dalvane::core::DesktopProbe desktop{waylandDisplay != nullptr && *waylandDisplay != '\0',
                                            dalvane::wayland::CompositorOffersShowShell};
  // The Wayland program lives inside this branch and returns from it, so one run never constructs
  // both front ends.
  if (dalvane::core::ChooseFrontEnd(line, desktop) == dalvane::core::FrontEnd::Wayland) {
    dalvane::wayland::WaylandProgram program(line.daemon);
    return Run(line, program);
  }
  // The input method is settled at construction, from the parsed mode.
  dalvane::x11::X11Program program(dalvane::core::OpensInputMethod(line.mode) ? dalvane::x11::InputMethod::Open
                                                                              : dalvane::x11::InputMethod::NotOpened);
  return Run(line, program);
}
