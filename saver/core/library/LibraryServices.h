// What the photo library asks of the system, injected so tests can give it
// a source in memory, a decoder they hold, and no state folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "saver/core/library/Photo.h"
#include "saver/core/library/PhotoCaption.h"
#include "saver/core/library/PhotoDecoder.h"
#include "saver/core/library/PhotoSource.h"

namespace dalvane::core {

// One picture of the source prepared for its place in a frame.
using PreparePicture =
    std::function<PreparedPhoto(std::string_view key, const PhotoRequest&, const std::atomic<bool>* cancel)>;

struct LibraryServices {
  // Where the round is kept between runs; none: it is not kept.
  std::optional<std::filesystem::path> stateFolder;
  // The pictures; the library reads nothing else.
  std::shared_ptr<PhotoSource> source;
  std::shared_ptr<PhotoDecoder> decoder = std::make_shared<InProcessDecoder>();
  // None: the source's bytes through the decoder. Tests make frames of their own.
  PreparePicture prepare;
  // The user's words and the places for captions; the system's unless
  // given. The file's date comes from the source, whatever `modified` says.
  CaptionSources captions = {};
  std::uint64_t seed = 0;
};

}  // namespace dalvane::core
