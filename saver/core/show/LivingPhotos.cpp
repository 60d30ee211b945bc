// Moving photos and crossfades, a frame at a time.
#include "saver/core/show/LivingPhotos.h"

#include <algorithm>

namespace dalvane::core {

namespace {

// The result is not held to 1: 1500 ms into a 1000 ms fade gives 1.5. A length of zero counts as
// finished, which also avoids dividing by it.
double Progress(LivingPhotos::Clock::time_point start, LivingPhotos::Clock::duration length,
                LivingPhotos::Clock::time_point now) {
  if (length <= LivingPhotos::Clock::duration::zero()) return 1.0;
  return std::chrono::duration<double>(now - start) / std::chrono::duration<double>(length);
}

// An area of one frame into another of the same size.
void CopyArea(const Image& from, const fx::Rect& fromArea, Image& to, const fx::Rect& toArea) {
  // The smaller of the two sizes sets the limit, so neither image is read or written past its
  // area.
  const int width = std::min(fromArea.Width(), toArea.Width());
  for (int y = 0; y < std::min(fromArea.Height(), toArea.Height()); ++y) {
    std::copy(from.Row(fromArea.top + y) + fromArea.left, from.Row(fromArea.top + y) + fromArea.left + width,
              to.Row(toArea.top + y) + toArea.left);
  }
}

// The area of the frame as an image of its own.
Image Cut(const Image& frame, const fx::Rect& area) {
  Image cut(area.Width(), area.Height());
  CopyArea(frame, area, cut, cut.Bounds());
  return cut;
}

}  // namespace

// The monitor's new state is built aside and replaces the old entry at the end, because the old
// one's photos may still be needed for the fade.
void LivingPhotos::Arrived(std::size_t monitor, const Image& frame, const fx::Rect& area,
                           std::vector<MovingPhoto> photos, unsigned turn, Clock::duration travel,
                           std::optional<Image> before, Clock::time_point now) {
  Living next;
  next.area = area;
  next.start = now;
  next.travel = travel;
  for (MovingPhoto& photo : photos) {
    if (!photo.photo || photo.photo->Empty() || photo.place.Empty()) continue;
    // The plan reads the photo's size and place, so it must be made before the photo is moved into
    // the list.
    const MotionPlan plan = PlanMotion({photo.photo->width, photo.photo->height}, fx::SizeOf(photo.place), turn);
    next.photos.push_back({std::move(photo), plan});
  }
  // Without an earlier image of exactly the area's size there is no fade, and the new picture
  // stands at once.
  if (before && before->width == area.Width() && before->height == area.Height()) {
    next.fading = true;
    next.fadeStart = now;
    next.before = std::move(*before);
    // Frame paints the old picture over this area while the fade runs, so the new one needs a copy
    // of its own.
    next.after = Cut(frame, area);
    // What was moving on the monitor goes on moving as it fades out.
    if (const auto previous = m_monitors.find(monitor); previous != m_monitors.end() && !previous->second.fading) {
      // The outgoing photos keep their own start and travel, so their motion does not jump when
      // the fade begins. A monitor still in a fade hands none over: only its earlier image is
      // faded out.
      next.outgoing = std::move(previous->second.photos);
      next.outgoingStart = previous->second.start;
      next.outgoingTravel = previous->second.travel;
    }
  }
  // Nothing moves or fades here, so the old entry goes too; otherwise its photos would be drawn
  // over the new picture.
  if (!next.fading && next.photos.empty()) {
    m_monitors.erase(monitor);
    return;
  }
  m_monitors[monitor] = std::move(next);
}

void LivingPhotos::Delay(Clock::duration pause) {
  // Moving the starts on keeps the time elapsed the same: a path begun at 10 s and paused from 12
  // s to 17 s now starts at 15 s, and is still 2 s along.
  for (auto& [monitor, living] : m_monitors) {
    living.start += pause;
    living.fadeStart += pause;
    living.outgoingStart += pause;
  }
}

bool LivingPhotos::Fading(std::size_t monitor) const {
  const auto found = m_monitors.find(monitor);
  return found != m_monitors.end() && found->second.fading;
}

void LivingPhotos::DrawPhotos(const std::vector<Moving>& photos, Clock::time_point start, Clock::duration travel,
                              Clock::time_point now, const fx::Rect& area, Image& frame, int alpha) const {
  const double progress = Progress(start, travel, now);
  for (const Moving& moving : photos) {
    // A photo's place is relative to its monitor, so it is shifted to the area's corner in the
    // frame.
    const fx::Rect place = fx::Moved(moving.photo.place, area.left, area.top);
    m_draw(*moving.photo.photo, ViewAt(moving.plan, progress), frame, place, area, alpha);
  }
}

bool LivingPhotos::DrawPhotosOnScreen(const std::vector<Moving>& photos, Clock::time_point start,
                                     Clock::duration travel, Clock::time_point now, const fx::Rect& area) const {
  if (!m_onScreen || photos.empty()) return false;
  const double progress = Progress(start, travel, now);
  for (const Moving& moving : photos) {
    const fx::Rect place = fx::Moved(moving.photo.place, area.left, area.top);
    // One refusal gives up the whole set, and Frame then draws all the photos into the frame
    // itself.
    if (!m_onScreen(moving.photo.photo, ViewAt(moving.plan, progress), place, area)) return false;
  }
  return true;
}

std::vector<LivingPhotos::Drawn> LivingPhotos::Frame(Image& frame, Clock::time_point now) {
  std::vector<Drawn> drawn;
  for (auto& [monitor, living] : m_monitors) {
    const fx::Rect area = fx::Intersection(living.area, frame.Bounds());
    if (area.Empty()) continue;
    if (!living.fading) {
      if (DrawPhotosOnScreen(living.photos, living.start, living.travel, now, area)) {
        drawn.push_back({monitor, area, false, true});
        continue;
      }
      DrawPhotos(living.photos, living.start, living.travel, now, area, frame, kOpaqueAlpha);
      drawn.push_back({monitor, area});
      continue;
    }
    const double fade = Progress(living.fadeStart, kCrossfadeTime, now);
    // The last blend stopped short of opaque, so the new picture is copied in whole before its
    // photos are drawn on it.
    if (fade >= 1.0) {
      // Over: the new picture stands (moving on from where it has got to).
      CopyArea(living.after, living.after.Bounds(), frame, area);
      DrawPhotos(living.photos, living.start, living.travel, now, area, frame, kOpaqueAlpha);
      // From the next frame on the monitor takes the plain path above, and the two full images are
      // given up.
      living.fading = false;
      living.before = Image();
      living.after = Image();
      living.outgoing.clear();
      drawn.push_back({monitor, area, true});
      continue;
    }
    // The old picture with its photos where they have got to...
    CopyArea(living.before, living.before.Bounds(), frame, area);
    // Each frame of the fade starts again from the old picture, so blends never build up on one
    // another.
    DrawPhotos(living.outgoing, living.outgoingStart, living.outgoingTravel, now, area, frame, kOpaqueAlpha);
    // ... and the new one over it, as opaque as the fade has come.
    const int alpha = std::clamp(static_cast<int>(fade * kOpaqueAlpha), 0, kOpaqueAlpha - 1);
    // The view is the whole area at its own size, so nothing is scaled. Halfway, at 500 ms, alpha
    // is half of kOpaqueAlpha.
    m_draw(living.after, {0, 0, static_cast<double>(area.Width()), static_cast<double>(area.Height())}, frame, area,
           area, alpha);
    // The moving photos take the same alpha as the picture under them, so both come in together.
    DrawPhotos(living.photos, living.start, living.travel, now, area, frame, alpha);
    drawn.push_back({monitor, area});
  }
  // A monitor without moving photos needs no frames once its fade is over.
  std::erase_if(m_monitors, [](const auto& entry) { return !entry.second.fading && entry.second.photos.empty(); });
  // A monitor dropped just above is still in this list, so its final picture is reported to the
  // caller.
  return drawn;
}

}  // namespace dalvane::core
