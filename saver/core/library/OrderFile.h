// Where a library's round is kept between runs: one small file per library
// folder in the user's state folder, named by a hash of the folder's path.
// It is program state: read and written without following links, in a
// folder of the user's own that nobody else may write to.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dalvane::core {

std::filesystem::path OrderFilePath(const std::filesystem::path& stateFolder, std::string_view libraryFolder);

// The file's text; empty when it is missing, unreadable or implausibly large.
std::string LoadOrderFile(const std::filesystem::path& path);
// Replaced whole, never half-written; false when the system refuses.
bool SaveOrderFile(const std::filesystem::path& path, std::string_view text);
// Lines added at the end of the file that is there; false when there is
// none, or it is not a plain file of the user's.
bool AppendToOrderFile(const std::filesystem::path& path, std::string_view lines);

}  // namespace dalvane::core
