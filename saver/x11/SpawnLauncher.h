// Opens documents and addresses with the desktop's opener, started directly
// (no shell) and not waited for.
#pragma once

#include <string>

#include "saver/core/dialog/DialogActions.h"

namespace dalvane::x11 {

class SpawnLauncher final : public core::Launcher {
 public:
  // opener: the program that opens a file or an address, found on PATH.
  explicit SpawnLauncher(std::string opener = "xdg-open") : m_opener(std::move(opener)) {}

  bool ChangeDirectory(const std::string& folder) override;
  // The desktop's opener takes documents and addresses alike.
  void OpenDocument(const std::string& document) override { Open(document); }
  void OpenAddress(const std::string& address) override { Open(address); }

 private:
  void Open(const std::string& target);

  std::string m_opener;
};

}  // namespace dalvane::x11
