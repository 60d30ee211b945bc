// Where the shipped list's pictures and the closing picture come from.
#pragma once

#include <string>

#include "effects/Geometry.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/pictures/LoadPicture.h"

namespace dalvane::core {

// Reads and decodes pictures. `target` is the size the picture will be
// stretched to, so a much larger picture may be scaled down while decoding.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  virtual PictureLoad Load(const std::string& path, fx::Size target) = 0;
  virtual Image Closing(fx::Size target) = 0;
};

}  // namespace dalvane::core
