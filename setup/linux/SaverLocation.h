// Finding the installed saver from the setup tool's own location.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dalvane::setup {

// Where the saver may lie, in order: next to the tool, then in the bin
// folder beside the tool's folder (a tool kept in libexec or games).
std::vector<std::string> SaverCandidates(const std::string& toolPath);

// The first candidate that `isProgram` accepts.
std::optional<std::string> FindSaver(const std::string& toolPath,
                                     const std::function<bool(const std::string&)>& isProgram);

// The running program's own path (from /proc/self/exe); empty when unknown.
std::string OwnProgramPath();

// True for an executable regular file.
bool IsExecutableFile(const std::string& path);

}  // namespace dalvane::setup
