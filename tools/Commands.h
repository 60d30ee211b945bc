// The developer tool's commands. Each takes the arguments after its name and
// returns the process exit status.
#pragma once

#include <span>
#include <string_view>

namespace dalvane::tool {

using Args = std::span<const char* const>;

struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(Args args);
};

int RunTrace(Args args);
int RunRecord(Args args);
int RunSettings(Args args);
int RunPlan(Args args);

}  // namespace dalvane::tool
