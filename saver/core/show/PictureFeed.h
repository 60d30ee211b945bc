// Pictures prepared ahead, off the GUI thread: the photo library hands the
// show frames that are already decoded, upright and fitted, so a tick only
// takes one and runs the transition.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "saver/core/pictures/Image.h"
#include "saver/core/pictures/Image.h"

namespace dalvane::core {

enum class FeedState {
  Ready,    // a frame is there
  Waiting,  // none yet: being prepared, or the folder is still being searched
  Empty,    // the folder holds nothing that can be shown, and never will this run
};

// A photo of a frame that moves while it stands (pan and zoom): prepared
// kMotionRoom times the size of its place (covering it), so every view of
// it the show draws only ever shrinks it a little.
struct MovingPhoto {
  std::shared_ptr<const Image> photo;
  fx::Rect place;  // where it stands, in the frame's (the area's) coordinates
};

struct FeedFrame {
  FeedState state = FeedState::Waiting;
  Image frame;          // area-sized, when Ready: the photo (or pair) as it first shows, on its bands
  std::string caption;  // when Ready; empty when captions are off
  // With motion: each photo of the frame (two for a pair of portraits),
  // to be drawn over its place as it moves; none without motion.
  std::vector<MovingPhoto> moving = {};
  // The photo's name, date and place, whatever the caption shows, for the
  // moment the viewer asks (the I key).
  std::string details = {};
};

// Serves any number of consumers (one per monitor), each by its frame size,
// one picture after another from the same order.
class PictureFeed {
 public:
  virtual ~PictureFeed() = default;
  // Starts preparing frames of this size, if it is not doing so already.
  // Never blocks.
  virtual void Prepare(fx::Size area) = 0;
  // The next frame of this size. Never waits and never decodes; asking for a
  // size not prepared yet starts preparing it.
  virtual FeedFrame TakeNext(fx::Size area) = 0;
  // No consumer of this size is left (a monitor went or changed size): its
  // frame, ready or being made, is let go, and none is made again unless
  // asked for. The picture in it stays unshown.
  virtual void Release(fx::Size area) = 0;
  // The folder the pictures come from, for the notice when none can be shown.
  virtual std::string Folder() const = 0;
};

}  // namespace dalvane::core
