// X pixmap files: the desktop's menu icon. XPM is plain text, which the icon
// look-up of every desktop reads, so the generator needs no image library.
#pragma once

#include <filesystem>

#include "SmallImages.h"

namespace dalvane::resources {

// The picture's colours as XPM colour keys, its transparent index as "None".
void WriteXpm(const std::filesystem::path& path, const char* name, const IndexedPicture& picture);

}  // namespace dalvane::resources
