// Reading and atomically replacing a small text file.
#pragma once

#include <optional>
#include <string>

namespace dalvane::setup {

struct FileText {
  bool exists = false;
  std::string text;
};

// The file's text; exists == false when there is no file. nullopt when the
// file is there but cannot be read, so the caller leaves it alone.
std::optional<FileText> ReadTextFile(const std::string& path);

// Writes a temporary file next to the target (a symbolic link is followed),
// keeps the target's permissions, syncs it and renames it over the target,
// so readers see either the old or the new text, never a part.
bool ReplaceTextFile(const std::string& path, const std::string& text);

}  // namespace dalvane::setup
