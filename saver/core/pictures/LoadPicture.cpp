#include "saver/core/pictures/LoadPicture.h"

#include "common/ReadFile.h"

namespace dalvane::core {

PictureLoad LoadPicture(const std::filesystem::path& path, DecodeTarget target) {
  // One open, checked on the descriptor: a pipe or device in the picture's
  // place is never read (a pipe would block the show), and a file of the
  // wrong size is not read at all.
  const common::FileBytes file = common::ReadWholeFile(path, {kMinPictureBytes, kMaxPictureBytes});
  switch (file.status) {
    case common::ReadStatus::Missing:
    case common::ReadStatus::Folder:
      return {PictureStatus::NotFound, {}};
    case common::ReadStatus::Read:
      break;
    default:
      return {PictureStatus::Damaged, {}};
  }
  DecodeResult decoded = DecodeJpeg(file.bytes, target);
  if (!decoded) return {PictureStatus::Damaged, {}};
  return {PictureStatus::Loaded, std::move(decoded.image)};
}

}  // namespace dalvane::core
