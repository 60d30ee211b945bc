// The preview's sequence on a scripted window: drawn once it shows and again
// half a second later; a window that goes away ends it.
#include "saver/core/startup/Preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dalvane::core {
namespace {

class ScriptedWindow final : public PreviewWindow {
 public:
  bool WaitUntilVisible() override {
    steps.push_back("wait until visible");
    return shows;
  }
  bool Draw() override {
    steps.push_back("draw");
    return ++draws != goneAtDraw;
  }
  void Wait(std::chrono::milliseconds time) override { steps.push_back("wait " + std::to_string(time.count())); }

  bool shows = true;
  int goneAtDraw = 0;  // the draw (1, 2) that finds the window gone; 0: none
  int draws = 0;
  std::vector<std::string> steps;
};

TEST(Preview, DrawsWhenVisibleAndAgainHalfASecondLater) {
  struct Case {
    const char* name;
    bool shows;
    int goneAtDraw;
    PreviewOutcome outcome;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"drawn twice", true, 0, PreviewOutcome::Drawn, {"wait until visible", "draw", "wait 500", "draw"}},
      {"gone before it shows", false, 0, PreviewOutcome::GoneBeforeShown, {"wait until visible"}},
      {"gone at the first draw", true, 1, PreviewOutcome::GoneWhileDrawn, {"wait until visible", "draw"}},
      {"gone at the second draw", true, 2, PreviewOutcome::GoneWhileDrawn,
       {"wait until visible", "draw", "wait 500", "draw"}},
  };
  for (const Case& c : cases) {
    ScriptedWindow window;
    window.shows = c.shows;
    window.goneAtDraw = c.goneAtDraw;
    EXPECT_EQ(RunPreview(window), c.outcome) << c.name;
    EXPECT_EQ(window.steps, c.steps) << c.name;
  }
}

}  // namespace
}  // namespace dalvane::core
