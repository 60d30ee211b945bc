// Listing one folder: each entry's name (UTF-8) and what it is, links
// followed, read straight from the system's listing where it says (a
// folder of a million pictures costs no look at each file).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace dalvane::common {

enum class ListedKind { File, Folder, Other };

// Called for each entry but "." and "..": its name, what it is (what it
// leads to, for a link) and whether it is a symbolic link.
using ListedEntry = std::function<void(std::string_view name, ListedKind kind, bool link)>;

// False when the folder cannot be read; a listing that breaks off half-way
// gives what it found and is true.
bool ListFolder(const std::filesystem::path& folder, const ListedEntry& entry);

}  // namespace dalvane::common
