// The picture folder a program uses when its settings name none.
#pragma once

#include <string>

namespace dalvane::posix {

// The installed pictures, or the build tree's own when this program runs
// from the build tree, so a newcomer sees pictures without installing.
std::string DefaultPictureFolder();

// Whether this program runs from the build tree it was built in.
bool RunsFromBuildTree();

}  // namespace dalvane::posix
