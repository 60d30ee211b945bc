// The process environment as an injectable lookup.
#include "saver/posix/Environment.h"

#include <cstdlib>

namespace dalvane::posix {

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

}  // namespace dalvane::posix
