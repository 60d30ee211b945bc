// The one way this project writes a file: the new contents go to a unique
// temporary file beside the target, made with exclusive create and without
// following links, given the target's mode before any byte is written, synced,
// and renamed over the target; the folder is synced after the rename. Readers
// and concurrent writers therefore see one whole version or another, never a
// mix, and a crash leaves the old file or the new one.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/FileKind.h"

namespace dalvane::common {

// Replaces the file's whole contents. A missing folder on the way is
// created. Refused (false, and nothing changes) when the target is not a
// regular file (a folder, a pipe, a device), when it is marked read-only, or
// when the system refuses a step.
// A user's file: a link (a dotfile manager's, say) is written through to
// its final target, a dangling one included, so the link stays a link. A
// new file gets the mode an ordinary create would give it; an existing one
// keeps its mode.
// Program state: see FileKind; a link in the file's place is replaced by
// the file, never followed, and the file is readable by the user alone.
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view contents,
                      FileKind kind = FileKind::UserFile);

// Program state only: adds the contents at the end of an existing file in
// one append, without a sync (what a crash loses is the last few records,
// never the file). False, and nothing written, when the file is missing, is
// not a plain file of the user's with one name, or its folder fails the
// state rules; the caller then replaces the whole file instead.
bool AppendToStateFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace dalvane::common
