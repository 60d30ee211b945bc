// A text file replaced by writing a sibling temporary file and renaming it
// over the old one, so a crash or a full disk never leaves a cut file.
#pragma once

#include <filesystem>

#include "saver/core/TextStore.h"

namespace dalvane::core {

class AtomicFileStore final : public TextStore {
 public:
  explicit AtomicFileStore(std::filesystem::path path) : m_path(std::move(path)) {}
  LoadedText Load() const override;
  // Creates the file's folder when missing and keeps an existing file's
  // permission bits.
  bool Save(std::string_view text) override;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace dalvane::core
