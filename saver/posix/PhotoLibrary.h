// The photo library as both Linux front ends make it: its rounds kept in the
// user's state folder.
#pragma once

#include <memory>

#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/show/PictureFeed.h"

namespace dalvane::posix {

std::unique_ptr<core::PictureFeed> MakeLibrary(const core::LibrarySettings& settings);

}  // namespace dalvane::posix
