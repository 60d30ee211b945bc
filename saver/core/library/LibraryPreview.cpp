#include "saver/core/library/LibraryPreview.h"

#include <atomic>
#include <string>
#include <vector>

#include "common/ReadFile.h"
#include "saver/core/library/OtherFormats.h"
#include "saver/core/settings/IniFile.h"
#include "saver/core/settings/Settings.h"

namespace dalvane::core {

std::optional<Image> LibraryPreviewPicture(const LibrarySettings& settings, fx::Size area, FolderLister& lister,
                                           const PreparePhotoFunction& prepare) {
  if (!settings.Enabled() || area.width <= 0 || area.height <= 0) return std::nullopt;
  ScanOptions options{settings.recursive, LibraryExtensions()};
  options.maxPictures = kPreviewCandidates;
  std::vector<std::string> found;
  const std::atomic<bool> never{false};
  ScanFolder(settings.folder, options, lister, [&](std::string path) { found.push_back(std::move(path)); }, never);
  for (const std::string& relative : found) {
    PreparedPhoto photo = prepare(std::filesystem::path(settings.folder) / PathFromUtf8(relative), area,
                                  settings.fit, nullptr);
    if (photo.status == PhotoStatus::Ready) return std::move(photo.frame);
  }
  return std::nullopt;
}

std::optional<Image> LibraryPreviewPicture(TextStore& settingsFile, fx::Size area, PhotoDecoder* decoder) {
  const LibrarySettings settings = ReadLibrarySettings(IniFile(settingsFile, std::string(kSettingsFileName)));
  FileSystemLister lister;
  InProcessDecoder here;
  PhotoDecoder& decoding = decoder != nullptr ? *decoder : here;
  return LibraryPreviewPicture(settings, area, lister,
                               [&](const std::filesystem::path& path, fx::Size size, FitMode fit,
                                   const std::atomic<bool>* cancel) {
                                 const common::FileBytes file = common::ReadWholeFile(path, {1, kMaxPhotoFileBytes});
                                 if (file.status == common::ReadStatus::Missing) {
                                   return PreparedPhoto{PhotoStatus::Missing, Image(), {}};
                                 }
                                 if (!file) return PreparedPhoto{};
                                 return decoding.Prepare(file.bytes, size, fit, cancel);
                               });
}

}  // namespace dalvane::core
