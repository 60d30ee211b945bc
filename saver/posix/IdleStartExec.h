// `dalvane --idle`: the program becomes the small resident idle start
// (dalvane-idle), which starts this program again for each show.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace dalvane::posix {

// Replaces the process with the idle start; returns (with the reason said on
// stderr, and the exit status to end with) only when that fails.
int ExecIdleStart(std::span<const std::string> arguments);

// The idle start of the build tree this program was built in, if it was
// (defined with each program).
std::optional<std::filesystem::path> BuildIdleStartProgram();

}  // namespace dalvane::posix
