#include "saver/core/LoadPicture.h"

#include <system_error>

#include "saver/core/ReadFile.h"

namespace dalvane::core {

PictureLoad LoadPicture(const std::filesystem::path& path, DecodeTarget target) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
    return {PictureStatus::NotFound, {}};
  }
  // Sockets, pipes and devices have no size here, so they never get read (a
  // pipe would block the show).
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size < kMinPictureBytes || size > kMaxPictureBytes) return {PictureStatus::Damaged, {}};

  const auto bytes = ReadWholeFile(path, kMaxPictureBytes);
  if (!bytes || bytes->size() < kMinPictureBytes) return {PictureStatus::Damaged, {}};
  DecodeResult decoded = DecodeJpeg(*bytes, target);
  if (!decoded) return {PictureStatus::Damaged, {}};
  return {PictureStatus::Loaded, std::move(decoded.image)};
}

}  // namespace dalvane::core
