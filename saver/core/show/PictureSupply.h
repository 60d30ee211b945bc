// Where a monitor's next picture comes from. The show cycle asks its one
// supply at each monitor's turn and puts what comes on that monitor; what a
// supply cannot show it answers with the text of a notice, which the cycle
// places. Three supplies: the shipped picture list, the photo library, and
// the 256-colour notice.
#pragma once

#include <string>
#include <vector>

#include "effects/Geometry.h"
#include "saver/core/pictures/Image.h"
#include "saver/core/show/PictureFeed.h"

namespace dalvane::core {

enum class Supply {
  Ready,    // the picture is in the monitor's area of the frame
  Failed,   // no picture: the monitor goes black under the notice
  Empty,    // nothing can be shown this run: every monitor goes black under the one notice
  Waiting,  // not yet: the turn is asked again
  Kept,     // the turn brings nothing new: the monitor keeps what it shows
};

enum class CaptionStyle {
  None,
  Bar,    // the silver bar on the picture rectangle's bottom edge, text centred
  Photo,  // small white text with a shadow at the monitor's bottom left
};

struct Supplied {
  Supply state = Supply::Waiting;
  // Ready: drawn after each transition of the picture.
  std::string caption = {};
  CaptionStyle captionStyle = CaptionStyle::None;
  // Ready: the picture takes the place of a notice standing on the screen.
  bool replacesNotice = true;
  // Failed and Empty: the notice's text.
  std::string notice = {};
  // Ready: the photos that move while the picture stands, their places in
  // the area's coordinates; none for a still picture.
  std::vector<MovingPhoto> moving = {};
  // Ready: the picture's name, date and place, when the supply knows them.
  std::string details = {};
};

class PictureSupply {
 public:
  virtual ~PictureSupply() = default;

  // A show starts; the settings it reads once are read now.
  virtual void StartShow() {}
  // A monitor of this area starts afresh (the show starts, or the monitor
  // came or moved). A supply that makes pictures ahead begins on its size.
  virtual void Begin(const fx::Rect& /*area*/) {}
  // These are all the monitors now: what was made for any other size may go.
  virtual void Keep(const std::vector<fx::Rect>& /*areas*/) {}
  // The monitor's next picture, put into its area of the frame when Ready;
  // the frame is left alone otherwise. Never waits.
  virtual Supplied Next(const fx::Rect& area, Image& frame) = 0;
};

}  // namespace dalvane::core
