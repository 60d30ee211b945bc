// Starting the programs the settings dialog offers, without a shell.
#pragma once

#include <string>

#include "saver/core/DialogActions.h"

namespace dalvane::win32 {

// Starts the word processor on a document, neither checked nor waited for.
// The word processor is taken from the Windows or system directory by its
// full path, so a "Write.exe" lying in the picture folder is never started.
void OpenInWordProcessor(const std::string& document);

// Opens an address in the user's browser.
void OpenAddress(const std::string& address);

// The settings dialog's launcher: the word processor for documents, the
// browser for addresses.
class Win32Launcher final : public core::Launcher {
 public:
  bool ChangeDirectory(const std::string& folder) override;
  void OpenDocument(const std::string& document) override { OpenInWordProcessor(document); }
  void OpenAddress(const std::string& address) override { win32::OpenAddress(address); }
};

}  // namespace dalvane::win32
