// Starting the programs the settings dialog offers, without a shell.
#pragma once

#include <string>

namespace dalvane::win32 {

// Starts the word processor on a document, neither checked nor waited for.
// The word processor is taken from the Windows or system directory by its
// full path, so a "Write.exe" lying in the picture folder is never started.
void OpenInWordProcessor(const std::string& document);

// Opens an address in the user's browser.
void OpenAddress(const std::string& address);

}  // namespace dalvane::win32
