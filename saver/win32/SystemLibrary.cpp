/*
 * Builds the path of a named file in the Windows or system directory.
 */
#include "saver/win32/SystemLibrary.h"

namespace dalvane::win32 {

std::string FileIn(SystemFolder folder, const char* name) {
  char directory[MAX_PATH] = {};
  const UINT length = folder == SystemFolder::Windows ? GetWindowsDirectoryA(directory, MAX_PATH)
                                                      : GetSystemDirectoryA(directory, MAX_PATH);
  std::string path(directory, length < MAX_PATH ? length : 0);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + name;
}

}  // namespace dalvane::win32
