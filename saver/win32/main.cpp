// "Dalvane Lite.scr": the screen saver program on Windows.
#include <windows.h>

#include <string>
#include <vector>

#include "saver/core/startup/StartUp.h"
#include "saver/win32/Win32Program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The C runtime's splitting of the command line; the program path dropped.
  const std::vector<std::string> arguments(__argv + (__argc > 0 ? 1 : 0), __argv + __argc);
  dalvane::win32::Win32Program program(instance);
  const int status = dalvane::core::RunStartUp(arguments, program);
  return status != 0 ? status : program.ExitStatus();
}
