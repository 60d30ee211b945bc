// Environment lookups injected so path rules can be tested without touching
// the process environment.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dalvane::posix {

// Returns the variable's value, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

EnvironmentLookup ProcessEnvironment();

}  // namespace dalvane::posix
