/*
 * Finds one still picture for the preview by walking the library folder and preparing candidates
 * until one, or a pair of portraits, can be composed. The overload taking a settings file only
 * supplies the parts: settings read from the file, a file system lister, and a callback that reads
 * and decodes a photo. The other overload does the choosing, and every failure on its way ends in
 * nullopt.
 */
#include "saver/core/library/LibraryPreview.h"

#include <atomic>
#include <string>
#include <vector>

#include "common/ReadFile.h"
#include "saver/core/library/FrameComposition.h"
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
  // The walk needs a stop flag; this one stays false, so the walk is not cancelled from here.
  const std::atomic<bool> never{false};
  ScanFolder(settings.folder, options, lister, [&](std::string path) { found.push_back(std::move(path)); }, never);
  const PhotoRequest request{area, settings.fit, MotionMode::None, settings.pairs && TakesPairs(area)};
  // Same area and fit without pairing, for a portrait that finds no partner.
  const PhotoRequest alone{area, settings.fit, MotionMode::None, false};
  std::vector<PreparedPhoto> shown;
  std::filesystem::path first;
  bool waiting = false;  // the first is a portrait prepared for half, its partner still to come
  for (const std::string& relative : found) {
    const std::filesystem::path path = std::filesystem::path(settings.folder) / PathFromUtf8(relative);
    PreparedPhoto photo = prepare(path, request, nullptr);
    if (photo.status != PhotoStatus::Ready) continue;
    const bool portrait = request.pairPortraits && IsPortrait(photo.upright);
    if (shown.empty()) {
      // Kept because a lone portrait is prepared a second time from its file.
      first = path;
      shown.push_back(std::move(photo));
      waiting = portrait;
      if (waiting) continue;
    } else if (portrait) {
      shown.push_back(std::move(photo));
      waiting = false;
    }
    // Also reached when a landscape follows a waiting portrait: portrait, landscape leaves
    // `waiting` true and the landscape unused, while portrait, damaged, portrait still makes a
    // pair.
    break;
  }
  // A portrait with no portrait after it stands alone, made for the whole area.
  if (waiting && shown.size() == 1) shown = {prepare(first, alone, nullptr)};
  // Checks the status again because the second preparation of a lone portrait can fail too.
  if (shown.empty() || shown[0].status != PhotoStatus::Ready) return std::nullopt;
  ComposedFrame composed = ComposePrepared(area, settings.fit, {settings.background, MotionMode::None}, std::move(shown));
  if (composed.frame.Empty()) return std::nullopt;
  // A member is not moved implicitly on return; without the move the image would be copied.
  return std::move(composed.frame);
}

std::optional<Image> LibraryPreviewPicture(TextStore& settingsFile, fx::Size area, PhotoDecoder* decoder) {
  const LibrarySettings settings = ReadLibrarySettings(IniFile(settingsFile, std::string(kSettingsFileName)));
  FileSystemLister lister;
  InProcessDecoder here;
  // `here` lives until the call below returns, so the callback may hold it by reference.
  PhotoDecoder& decoding = decoder != nullptr ? *decoder : here;
  return LibraryPreviewPicture(settings, area, lister,
                               [&](const std::filesystem::path& path, const PhotoRequest& request,
                                   const std::atomic<bool>* cancel) {
                                 const common::FileBytes file = common::ReadWholeFile(path, {1, kMaxPhotoFileBytes});
                                 if (file.status == common::ReadStatus::Missing) {
                                   return PreparedPhoto{PhotoStatus::Missing, Image(), {}, {}};
                                 }
                                 if (!file) return PreparedPhoto{};
                                 return decoding.Prepare(file.bytes, request, cancel);
                               });
}

}  // namespace dalvane::core
