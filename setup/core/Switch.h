// The setup tool's one switch: what the first command-line argument asks for.
#pragma once

#include <string_view>

namespace dalvane::setup {

enum class SetupAction { Nothing, Install, OpenWebSite };

// Looks at the first three characters of the argument (all of it when it is
// shorter), exactly and case-sensitively; the rest of it is ignored.
SetupAction ParseSwitch(std::string_view firstArg);

}  // namespace dalvane::setup
