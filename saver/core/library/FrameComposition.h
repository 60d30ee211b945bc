// A library frame made of its photos, on the worker: each photo prepared
// for its place (PhotoPlacing), the bars around it black or filled with a
// blurred copy of it, and, when the photos move, each one where its path
// starts, with the photos handed on to the show to move.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/library/Photo.h"
#include "saver/core/library/PhotoPlacing.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/show/PictureFeed.h"

namespace dalvane::core {

// The turn a frame's moving photos start on: the show plans a monitor's
// first picture on this turn, the turns alternating from there.
inline constexpr unsigned kFirstMotionTurn = 1;

// A photo prepared at PlacePhoto's size for `target`, and its place there
// (both in the area's coordinates).
struct PlacedPhoto {
  std::shared_ptr<const Image> photo;
  fx::Rect place;
  fx::Rect target;
};

struct FrameLook {
  BackgroundMode background = BackgroundMode::Black;
  MotionMode motion = MotionMode::None;
};

struct ComposedFrame {
  Image frame;                      // area-sized; empty when cancelled
  std::vector<MovingPhoto> moving;  // with motion, each photo; none without
};

// The frame of one photo or a pair, as the show first shows it on `turn`.
ComposedFrame ComposeFrame(fx::Size area, const std::vector<PlacedPhoto>& photos, const FrameLook& look,
                           unsigned turn = kFirstMotionTurn, const std::atomic<bool>* cancel = nullptr);

// The frame of one prepared photo over the area, or of two (portraits
// prepared for a half) side by side. A photo not of its placing's size is
// left out.
ComposedFrame ComposePrepared(fx::Size area, FitMode fit, const FrameLook& look, std::vector<PreparedPhoto> photos,
                              const std::atomic<bool>* cancel = nullptr);

}  // namespace dalvane::core
