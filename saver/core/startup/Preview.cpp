/*
 * Runs the steps in order and returns at the first that finds the window gone, leaving out the
 * rest.
 */
#include "saver/core/startup/Preview.h"

namespace dalvane::core {

PreviewOutcome RunPreview(PreviewWindow& window) {
  if (!window.WaitUntilVisible()) return PreviewOutcome::GoneBeforeShown;
  if (!window.Draw()) return PreviewOutcome::GoneWhileDrawn;
  window.Wait(kSecondPreviewDrawAfter);
  if (!window.Draw()) return PreviewOutcome::GoneWhileDrawn;
  return PreviewOutcome::Drawn;
}

}  // namespace dalvane::core
