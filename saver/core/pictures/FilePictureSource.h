// Pictures from the picture folder, and the closing picture from the program.
#pragma once

#include <cstdint>
#include <span>

#include "saver/core/pictures/PictureSource.h"

namespace dalvane::core {

class FilePictureSource final : public PictureSource {
 public:
  explicit FilePictureSource(std::span<const std::uint8_t> closingJpeg) : m_closingJpeg(closingJpeg) {}

  PictureLoad Load(const std::string& path, fx::Size target) override;
  // Decoded anew each time it is due, as the program keeps only its bytes.
  Image Closing(fx::Size target) override;

 private:
  std::span<const std::uint8_t> m_closingJpeg;
};

}  // namespace dalvane::core
