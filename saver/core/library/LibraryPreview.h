// The picture the preview shows when a library folder is set: one of the
// user's own, so the preview shows what the show will.
#pragma once

#include <cstddef>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include "saver/core/library/FolderScan.h"
#include "saver/core/library/Photo.h"
#include "saver/core/library/PhotoDecoder.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/settings/LibrarySettings.h"
#include "saver/core/settings/TextStore.h"

namespace dalvane::core {

// One picture file prepared for its place in a frame.
using PreparePhotoFunction =
    std::function<PreparedPhoto(const std::filesystem::path&, const PhotoRequest&, const std::atomic<bool>*)>;

// The preview tries this many of the first pictures the walk finds, so a
// folder of damaged files does not keep it searching.
inline constexpr std::size_t kPreviewCandidates = 8;

// The first picture, in the walk's order, that can be shown, fitted to the
// area as the show would fit it, its bars blurred when the show's are; with
// pairs, the first two side by side when both are portraits (the preview is
// still: it shows no motion). Nothing without a folder or when none of the
// first few can be shown: the preview then shows Dalvane's own picture.
std::optional<Image> LibraryPreviewPicture(const LibrarySettings& settings, fx::Size area, FolderLister& lister,
                                           const PreparePhotoFunction& prepare);

// The same for the library the settings file names, from the file system,
// decoded by `decoder` (the platform's confined one); none: in this process.
std::optional<Image> LibraryPreviewPicture(TextStore& settingsFile, fx::Size area, PhotoDecoder* decoder = nullptr);

}  // namespace dalvane::core
