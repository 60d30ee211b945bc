// The system's folder chooser (the Vista-style file dialog picking folders).
#pragma once

#include <windows.h>

#include <string>

#include "saver/core/dialog/LibraryPageActions.h"

namespace dalvane::win32 {

// Opens at startFolder (empty: where the system likes) and returns the
// chosen folder in the ANSI code page, which is how the settings file and
// the show name folders.
core::FolderChoice ChooseFolder(HWND owner, const std::string& startFolder, const char* title);

}  // namespace dalvane::win32
