// The keys a photo library's show may take for browsing, as each front end
// names them from its own key codes. Every other key ends the show.
#pragma once

namespace dalvane::core {

enum class ShowKey {
  Other,     // ends the show, as any key does
  Next,      // the right arrow: the next photo at once
  Previous,  // the left arrow: the photo before
  Pause,     // the space bar: the show stops changing pictures, or goes on
  Info,      // I: the photo's name, date and place for a few seconds
};

}  // namespace dalvane::core
