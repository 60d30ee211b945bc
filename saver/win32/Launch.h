// Starting the programs the settings dialog offers, without a command
// interpreter; nothing is checked or waited for.
#pragma once

#include <string>

#include "saver/core/dialog/DialogActions.h"

namespace dalvane::win32 {

class Win32Launcher final : public core::Launcher {
 public:
  bool ChangeDirectory(const std::string& folder) override;
  // The word processor is taken from the Windows or system directory by its
  // full path, so a "Write.exe" lying in the picture folder is never started.
  void OpenDocument(const std::string& document) override;
  // The user's browser, through the shell's association.
  void OpenAddress(const std::string& address) override;
};

}  // namespace dalvane::win32
