// The photos that live on their monitors between transitions: moving ones
// (pan and zoom) drawn anew at every frame, and a crossfade from what a
// monitor showed to its next picture. Every frame is a function of the
// moment it is for, never of how many frames came before: a late frame
// shows where things are at its own moment.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/motion/PanZoom.h"
#include "saver/core/motion/ViewRender.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/show/PictureFeed.h"

namespace dalvane::core {

// How long a crossfade takes.
inline constexpr std::chrono::milliseconds kCrossfadeTime{1000};

// Draws a view of a photo onto a place of the frame (ViewRender's DrawView
// is the portable one; a platform may give a faster one of the same rule).
using ViewDrawer = std::function<void(const Image& photo, const ViewRect& view, Image& frame, const fx::Rect& place,
                                      const fx::Rect& clip, int alpha)>;
// A screen's own drawing of an opaque view into its frame surface; false
// where it has none (see Screen::DrawView).
using ScreenViewDrawer = std::function<bool(const std::shared_ptr<const Image>& photo, const ViewRect& view,
                                            const fx::Rect& place, const fx::Rect& clip)>;

class LivingPhotos {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LivingPhotos(ViewDrawer draw = DrawView, ScreenViewDrawer onScreen = {})
      : m_draw(std::move(draw)), m_onScreen(std::move(onScreen)) {}

  // A monitor's next picture has been put into its area of the frame, with
  // the photos that move on it. `turn` alternates the motion from one photo
  // to the next; `travel` is how long their path lasts. With `before` (the
  // area as it was), the picture fades in over it, its photos already moving.
  void Arrived(std::size_t monitor, const Image& frame, const fx::Rect& area, std::vector<MovingPhoto> photos,
               unsigned turn, Clock::duration travel, std::optional<Image> before, Clock::time_point now);
  // The monitor shows no living picture any more (a failure, a new layout, the show's end).
  void Stop(std::size_t monitor) { m_monitors.erase(monitor); }
  void StopAll() { m_monitors.clear(); }

  bool Fading(std::size_t monitor) const;
  // Everything living waited this long (a pause): it goes on from where it stood.
  void Delay(Clock::duration pause);
  // Whether any monitor needs frames drawn.
  bool WantsFrames() const { return !m_monitors.empty(); }

  struct Drawn {
    std::size_t monitor;
    fx::Rect area;            // what of the frame changed
    bool fadeEnded = false;   // the crossfade is over: the picture stands
    // The screen drew it into its frame surface: the show's frame there is
    // not what the screen shows, and must not be handed over.
    bool drawnByScreen = false;
  };
  // Draws every living monitor's frame for `now` into the frame.
  std::vector<Drawn> Frame(Image& frame, Clock::time_point now);

 private:
  struct Moving {
    MovingPhoto photo;
    MotionPlan plan;
  };
  struct Living {
    fx::Rect area;
    std::vector<Moving> photos;
    Clock::time_point start;
    Clock::duration travel;
    // While it fades in: the area as it was (with its own moving photos
    // going on), and the new picture as it arrived, under its moving photos.
    bool fading = false;
    Clock::time_point fadeStart;
    Image before;
    Image after;
    std::vector<Moving> outgoing;
    Clock::time_point outgoingStart;
    Clock::duration outgoingTravel;
  };

  void DrawPhotos(const std::vector<Moving>& photos, Clock::time_point start, Clock::duration travel,
                  Clock::time_point now, const fx::Rect& area, Image& frame, int alpha) const;
  // The opaque photos by the screen, if it can draw them all.
  bool DrawPhotosOnScreen(const std::vector<Moving>& photos, Clock::time_point start, Clock::duration travel,
                          Clock::time_point now, const fx::Rect& area) const;

  ViewDrawer m_draw;
  ScreenViewDrawer m_onScreen;
  std::map<std::size_t, Living> m_monitors;
};

}  // namespace dalvane::core
