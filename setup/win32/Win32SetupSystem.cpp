#include "setup/win32/Win32SetupSystem.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace dalvane::setup {
namespace {
constexpr DWORD kPathBuffer = 260;
}  // namespace

std::optional<std::string> Win32SetupSystem::FindInstalledSaver() {
  char directory[kPathBuffer] = {};
  const UINT length = GetWindowsDirectoryA(directory, kPathBuffer);
  if (length == 0 || length >= kPathBuffer) return std::nullopt;
  const std::string longPath = InstallPathIn(std::string_view(directory, length));
  // The short form exists only for a file that is there; without it the
  // system's entry keeps naming the previous saver.
  char shortPath[kPathBuffer] = {};
  const DWORD shortLength = GetShortPathNameA(longPath.c_str(), shortPath, kPathBuffer);
  if (shortLength == 0 || shortLength >= kPathBuffer) return std::nullopt;
  return std::string(shortPath, shortLength);
}

void Win32SetupSystem::RegisterSaver(const std::string& saver) {
  WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", saver.c_str(), "SYSTEM.INI");
}

void Win32SetupSystem::SwitchScreenSavingOn() {
  // Broadcast only: the change is not stored in the user's profile.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, SPIF_SENDWININICHANGE);
}

void Win32SetupSystem::OpenSaverSettings() {
  // rundll32 from the system directory with its arguments, no shell and no
  // search of the current directory.
  char system[kPathBuffer] = {};
  const UINT length = GetSystemDirectoryA(system, kPathBuffer);
  if (length == 0 || length >= kPathBuffer) return;
  std::string program(system, length);
  if (program.back() != '\\') program += '\\';
  program += "rundll32.exe";
  std::string commandLine = "\"" + program + "\" shell32.dll,Control_RunDLL desk.cpl,,1";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

void Win32SetupSystem::OpenAddress(const std::string& address) {
  ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace dalvane::setup
