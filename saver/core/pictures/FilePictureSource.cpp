#include "saver/core/pictures/FilePictureSource.h"

namespace dalvane::core {

PictureLoad FilePictureSource::Load(const std::string& path, fx::Size target) {
  return LoadPicture(std::filesystem::path(path), DecodeTarget{target.width, target.height});
}

Image FilePictureSource::Closing(fx::Size target) {
  DecodeResult result = DecodeJpeg(m_closingJpeg, DecodeTarget{target.width, target.height});
  // The program's own picture always decodes; should it ever not, the show
  // goes on with a black frame rather than stopping.
  return result ? std::move(result.image) : Image(1, 1);
}

}  // namespace dalvane::core
