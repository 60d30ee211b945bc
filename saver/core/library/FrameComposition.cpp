// Composing a library frame from its prepared photos.
#include "saver/core/library/FrameComposition.h"

#include <algorithm>

#include "saver/core/motion/PanZoom.h"
#include "saver/core/motion/ViewRender.h"
#include "saver/core/pictures/BlurredFill.h"
#include "saver/core/pictures/Resample.h"

namespace dalvane::core {

namespace {

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

// A still photo, prepared at its place's size, copied there.
void CopyInto(Image& frame, const Image& photo, const fx::Rect& place, const fx::Rect& clip) {
  // The row copy below goes pixel for pixel, so a photo of another size has to be scaled instead.
  if (photo.width != place.Width() || photo.height != place.Height()) {
    ResampleInto(frame, photo, place, clip);
    return;
  }
  // The cut lies within the place, so the offsets into the photo cannot be negative: with the
  // place's left at -10 and the clip's at 0, copying starts at the photo's column 10.
  const fx::Rect cut = fx::Intersection(fx::Intersection(place, clip), frame.Bounds());
  for (int y = cut.top; y < cut.bottom && !cut.Empty(); ++y) {
    const Pixel* from = photo.Row(y - place.top) + (cut.left - place.left);
    std::copy(from, from + cut.Width(), frame.Row(y) + cut.left);
  }
}

}  // namespace

ComposedFrame ComposeFrame(fx::Size area, const std::vector<PlacedPhoto>& photos, const FrameLook& look, unsigned turn,
                           const std::atomic<bool>* cancel) {
  ComposedFrame composed;
  // Whatever no photo or blurred fill covers stays black.
  composed.frame = Image(area.width, area.height, kBlack);
  for (const PlacedPhoto& placed : photos) {
    if (!placed.photo || placed.photo->Empty()) continue;
    const Image& photo = *placed.photo;
    // Looked at once per photo; photos already drawn are dropped with the frame.
    if (Cancelled(cancel)) return {};
    if (look.background == BackgroundMode::Blurred) {
      DrawBlurredBars(SmallBlurredCopy(photo, fx::SizeOf(placed.target)), composed.frame, placed.target, placed.place,
                      placed.target);
    }
    if (look.motion == MotionMode::None) {
      CopyInto(composed.frame, photo, placed.place, placed.target);
      continue;
    }
    // Where the show's path starts, drawn as the show draws it.
    const MotionPlan plan = PlanMotion({photo.width, photo.height}, fx::SizeOf(placed.place), turn);
    // Drawn after the blurred bars and clipped to the target, so a place larger than its target
    // does not spill into the neighbouring half.
    DrawView(photo, ViewAt(plan, 0), composed.frame, placed.place, placed.target);
    // Shares the photo's pixels with the caller's list rather than copying them.
    composed.moving.push_back({placed.photo, placed.place});
  }
  return composed;
}

ComposedFrame ComposePrepared(fx::Size area, FitMode fit, const FrameLook& look, std::vector<PreparedPhoto> photos,
                              const std::atomic<bool>* cancel) {
  const std::vector<fx::Rect> targets = PhotoTargets(area, static_cast<int>(photos.size()));
  std::vector<PlacedPhoto> placed;
  for (std::size_t i = 0; i < photos.size() && i < targets.size(); ++i) {
    const PhotoPlacing placing = PlacePhoto(photos[i].upright, targets[i], fit, look.motion);
    // Left out before any drawing, so its target stays black even with a blurred background. The
    // next photo still takes the target of its own index, not the one freed here.
    if (photos[i].photo.width != placing.prepared.width || photos[i].photo.height != placing.prepared.height) continue;
    // Moves the pixels out, so the size check has to come first.
    placed.push_back({std::make_shared<const Image>(std::move(photos[i].photo)), placing.place, targets[i]});
  }
  return ComposeFrame(area, placed, look, kFirstMotionTurn, cancel);
}

}  // namespace dalvane::core
