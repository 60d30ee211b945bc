// The folder of a program state file, opened without following a link and
// checked on its descriptor: the user's own, and writable by nobody else.
// Every later step works relative to that descriptor, so the folder cannot
// be swapped for another between the check and the use.
#pragma once

#include <filesystem>

#include "common/posix/FileDescriptor.h"

namespace dalvane::common {

enum class StateAccess { Read, Write };

// Invalid, with errno set, when the folder is missing (ENOENT), a link, or
// not the user's (EACCES). For a write a missing folder is made (0700, its
// parents as any program makes them), and the user's own folder that others
// may write to is closed to them first.
FileDescriptor OpenStateFolder(const std::filesystem::path& folder, StateAccess access);

}  // namespace dalvane::common
