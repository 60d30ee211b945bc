// The preview: the built-in picture drawn into the host's preview window
// once that window shows, and once more half a second later, since the host
// paints its own window over while it opens.
#pragma once

#include <chrono>

namespace dalvane::core {

inline constexpr std::chrono::milliseconds kSecondPreviewDrawAfter{500};

// The host's window, as the preview needs it.
class PreviewWindow {
 public:
  virtual ~PreviewWindow() = default;
  // Returns once the window is visible, handling what arrives meanwhile;
  // false when it is, or becomes, no window at all.
  virtual bool WaitUntilVisible() = 0;
  // The picture into the window's top-left corner, cut to the window; false
  // when the window went away.
  virtual bool Draw() = 0;
  virtual void Wait(std::chrono::milliseconds time) = 0;
};

enum class PreviewOutcome {
  Drawn,
  GoneBeforeShown,  // the window went away before it showed
  GoneWhileDrawn,
};

PreviewOutcome RunPreview(PreviewWindow& window);

}  // namespace dalvane::core
