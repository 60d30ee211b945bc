/*
 * Answers the command lines that ask about the program itself or carry an unknown option, without
 * starting anything. The caller hands in the parsed line and two streams; a returned value is the
 * status to end with, and an empty result means the run goes on. Help and the unknown-option case
 * print the same usage text, the first on the output stream, the second on the error stream after
 * naming the option. The version text is fixed when the program is built.
 */
#include "saver/core/startup/ProgramQuestions.h"

#ifndef DALVANE_VERSION
#error "DALVANE_VERSION must be set by the build"
#endif

namespace dalvane::core {

std::string UsageText() {
  return "Usage: dalvane [/s | /c | /p ID | /a ID]\n"
         "       dalvane --root | --window-id ID | --wayland | --wayland-background [OPTION...]\n"
         "       dalvane /s --x11\n"
         "       dalvane --help | --version\n"
         "\n"
         "Dalvane Lite, the picture slide-show screen saver.\n"
         "\n"
         "  /s                    the slide show, full screen\n"
         "  /c                    the settings (also with no argument)\n"
         "  /p ID                 the preview, drawn into the window ID\n"
         "  /a ID                 change the password, in a window over the window ID\n"
         "  --root                the show in XScreenSaver's window (XSCREENSAVER_WINDOW)\n"
         "  --window-id ID        the show in the window ID (decimal or 0x hex)\n"
         "  --wayland             the full-screen show on every Wayland output\n"
         "  --wayland-background  the show on the Wayland background layer, until ended\n"
         "  --x11                 with /s: the X11 show, whatever the desktop\n"
         "\n"
         "Options of the shows in a daemon's window and on Wayland:\n"
         "  --delay N             seconds between pictures, 1 to 10\n"
         "  --speed N             transition speed, 3 (slow) to 300 (fast)\n"
         "  --no-transitions      each picture at once\n"
         "  --folder DIR          the photos of DIR\n"
         "  --fit fit|fill|stretch\n"
         "  --caption none|name|date\n"
         "\n"
         "Settings: ~/.config/dalvane/Dalvane.INI. See dalvane(6).\n";
}

// DALVANE_VERSION has to be a quoted string literal, because it is joined to the literals beside
// it while compiling.
std::string VersionText() { return "dalvane (Dalvane Lite) " DALVANE_VERSION "\n"; }

std::optional<int> AnswerProgramQuestions(const CommandLine& line, std::ostream& out, std::ostream& err) {
  // Questions are tested before the unknown option, so a line carrying both gets its answer and
  // status 0.
  if (line.question == ProgramQuestion::Help) {
    out << UsageText();
    return 0;
  }
  if (line.question == ProgramQuestion::Version) {
    out << VersionText();
    return 0;
  }
  if (line.unknownOption) {
    err << "dalvane: unknown option '" << *line.unknownOption << "'\n" << UsageText();
    return kUsageErrorStatus;
  }
  return std::nullopt;
}

}  // namespace dalvane::core
