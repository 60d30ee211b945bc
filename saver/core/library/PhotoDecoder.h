// Where the library's pictures are decoded. The show's platforms decode
// them in a confined process of their own, so a hostile file costs one
// skipped picture rather than the show; tests decode them in this process.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "saver/core/library/Photo.h"

namespace dalvane::core {

class PhotoDecoder {
 public:
  virtual ~PhotoDecoder() = default;
  // The file's bytes as a photo prepared for the request. A picture that
  // cannot be decoded within the decoder's limits is Damaged; once `cancel`
  // is set the answer is Cancelled soon. Called from one thread at a time.
  virtual PreparedPhoto Prepare(std::span<const std::uint8_t> file, const PhotoRequest& request,
                                const std::atomic<bool>* cancel) = 0;
};

// Decodes in the caller's own process and thread.
class InProcessDecoder final : public PhotoDecoder {
 public:
  PreparedPhoto Prepare(std::span<const std::uint8_t> file, const PhotoRequest& request,
                        const std::atomic<bool>* cancel) override {
    return PrepareDecoded(file, request, cancel);
  }
};

}  // namespace dalvane::core
