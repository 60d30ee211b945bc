// The one way this project writes a file: the new contents go to a unique
// temporary file beside the target, made with exclusive create and without
// following links, given the target's mode before any byte is written, synced,
// and renamed over the target; the folder is synced after the rename. Readers
// and concurrent writers therefore see one whole version or another, never a
// mix, and a crash leaves the old file or the new one.
#pragma once

#include <filesystem>
#include <string_view>

namespace dalvane::common {

// Replaces the file's whole contents. A link (a dotfile manager's, say) is
// written through to its final target, a dangling one included, so the link
// stays a link. A missing folder on the way is created. Refused (false, and
// nothing changes) when the target is not a regular file (a folder, a pipe,
// a device), when it is marked read-only, or when the system refuses a step.
// A new file gets the mode an ordinary create would give it; an existing one
// keeps its mode.
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace dalvane::common
