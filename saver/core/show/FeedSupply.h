// The photo library as a picture supply: each monitor takes frames made
// ahead for its own size, so a turn never decodes or scales.
#pragma once

#include <string>
#include <vector>

#include "saver/core/show/PictureFeed.h"
#include "saver/core/show/PictureSupply.h"

namespace dalvane::core {

// The one notice of a photo library with nothing that can be shown.
std::string NothingToShowNotice(const std::string& folder);

class FeedSupply final : public PictureSupply {
 public:
  explicit FeedSupply(PictureFeed& feed) : m_feed(feed) {}

  PictureFeed& Feed() const { return m_feed; }
  // Asks the feed to make frames of the area's size.
  void Begin(const fx::Rect& area) override;
  // Lets the feed drop the sizes no monitor has any more.
  void Keep(const std::vector<fx::Rect>& areas) override;
  // Ready only for a frame of the area's size: one made before the monitors
  // changed is not shown.
  Supplied Next(const fx::Rect& area, Image& frame) override;

 private:
  PictureFeed& m_feed;
  std::vector<fx::Size> m_sizes;  // the sizes asked of the feed
};

}  // namespace dalvane::core
