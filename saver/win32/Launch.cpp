/*
 * Hands work to other programs: a document goes to write.exe through CreateProcessA, an address to
 * the shell's default handler. Neither call reports failure, and without write.exe OpenDocument
 * does nothing.
 */
#include "saver/win32/Launch.h"

#include <windows.h>
#include <shellapi.h>

#include "saver/win32/SystemLibrary.h"

namespace dalvane::win32 {
namespace {

std::string FindWordProcessor() {
  // The Windows folder is tried before the system one; an empty result means neither has it.
  for (const std::string& candidate :
       {FileIn(SystemFolder::Windows, "write.exe"), FileIn(SystemFolder::System, "write.exe")}) {
    if (GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return candidate;
  }
  return {};
}

}  // namespace

void Win32Launcher::OpenDocument(const std::string& document) {
  const std::string program = FindWordProcessor();
  if (program.empty()) return;
  // Both quoted: either may hold blanks.
  std::string commandLine = "\"" + program + "\" \"" + document + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write to the command line, so it gets the string's own mutable buffer.
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    // Closing the handles does not end the program; it runs on by itself.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

bool Win32Launcher::ChangeDirectory(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()) != 0; }

void Win32Launcher::OpenAddress(const std::string& address) {
  ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace dalvane::win32
