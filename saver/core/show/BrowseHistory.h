// The pictures a monitor showed last, kept while the show may be browsed:
// going back shows them again at once (they are neither decoded again nor
// counted again in the round), and going forward again shows the ones gone
// back over before anything new is taken.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "saver/core/pictures/Image.h"
#include "saver/core/show/PictureFeed.h"
#include "saver/core/show/PictureSupply.h"

namespace dalvane::core {

struct ShownPicture {
  Image picture;  // the monitor's area as the picture came
  std::string caption;
  CaptionStyle captionStyle = CaptionStyle::None;
  std::vector<MovingPhoto> moving;
  std::string details;
};

class BrowseHistory {
 public:
  // How many pictures back the arrows reach: each costs a picture's memory.
  static constexpr std::size_t kDepth = 3;

  // A new picture came (from the supply): anything gone back over is forgotten.
  void Shown(ShownPicture shown);
  // The picture before the current one, which becomes current; nothing at the oldest.
  const ShownPicture* Back();
  // The picture after the current one when the arrows went back; nothing
  // when the current one is the newest (the next comes from the supply).
  const ShownPicture* Forward();
  const ShownPicture* Current() const;
  void Clear() {
    m_pictures.clear();
    m_current = 0;
  }

 private:
  std::deque<ShownPicture> m_pictures;  // oldest first
  std::size_t m_current = 0;            // index of the picture on the screen
};

}  // namespace dalvane::core
