// A hurried transition on a real X server (run it under Xvfb: bench/run-x11.sh)
// against a plain XCopyArea loop over the same rectangles, each ending in XSync.
#include <benchmark/benchmark.h>

// Our headers before Xlib's, whose macros (None, Below) would rewrite them.
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "effects/RunEffect.h"
#include "saver/x11/X11Canvas.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace dalvane;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::uint8_t kBlock = 8;

// Input waits from the start: every block gets one counting step.
class InputWaiting final : public fx::EventQueue {
 public:
  // Answers each call with the same key press, whatever range is asked for, and takes nothing
  // away, so the input stays waiting for the whole effect.
  std::optional<fx::Message> Peek(std::uint32_t, std::uint32_t) override {
    return fx::Message{fx::msg::kKeyDown, 'A'};
  }
  void ProcessMessages() override {}
  fx::PaceClock& Clock() override { return m_clock; }
  bool InPasswordDialog() const override { return false; }

 private:
  fx::JumpingClock m_clock;
};

struct Screen {
  Display* display = XOpenDisplay(nullptr);
  Window window = 0;
  std::unique_ptr<x11::FramePixmap> frame;
  std::unique_ptr<x11::DrawableCanvas> canvas;

  Screen() {
    // Without a display the frame and canvas stay null; HurriedTransition tests the display before
    // it touches them.
    if (display == nullptr) return;
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving, resizing or framing the window.
    attributes.override_redirect = True;
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    frame = std::make_unique<x11::FramePixmap>(display, window, kWidth, kHeight);
    canvas = std::make_unique<x11::DrawableCanvas>(display, window, kWidth, kHeight);
    // Waits until the server has handled the setup, so none of it falls into the first timed run.
    XSync(display, False);
  }
};

Screen& TheScreen() {
  // Made on the first call and shared by the benchmarks of all patterns, so the connection and
  // window are set up once.
  static Screen screen;
  return screen;
}

// Runs the effect once on recording canvases, with the size, block, seed and arguments of the
// timed runs, to learn which rectangles it copies. The plain loop then replays that list.
std::vector<fx::CopyCall> RecordedCopies(int pattern) {
  fx::RecordingCanvas source(fx::Rect{0, 0, kWidth, kHeight});
  fx::RecordingCanvas target(fx::Rect{0, 0, kWidth, kHeight});
  InputWaiting queue;
  fx::SeededRandom random(1);
  fx::RunEffect(static_cast<std::uint8_t>(pattern), source, target, kBlock, 15100, 0, 0, queue, random);
  return target.Copies();
}

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Engine and plain copies alternate within one run, so both see the same
// load on a shared machine; the counters give each one's median and the ratio.
void HurriedTransition(benchmark::State& state) {
  Screen& screen = TheScreen();
  if (screen.display == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  const auto pattern = static_cast<std::uint8_t>(state.range(0));
  // Recorded ahead of the loop, so the recording isn't timed.
  const std::vector<fx::CopyCall> copies = RecordedCopies(pattern);
  // The plain copies read the same drawable and use the same graphics context as the engine's,
  // which leaves the engine's own work as the difference.
  const Drawable from = screen.frame->Canvas().Target();
  GC gc = screen.canvas->Context();
  InputWaiting queue;
  fx::SeededRandom random(1);
  std::vector<double> engine, raw;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    fx::RunEffect(pattern, screen.frame->Canvas(), *screen.canvas, kBlock, 15100, 0, 0, queue, random);
    // Xlib only queues requests; without the wait for the server, the clock would stop before the
    // copying was done.
    XSync(screen.display, False);
    engine.push_back(Seconds(std::chrono::steady_clock::now() - start));
    start = std::chrono::steady_clock::now();
    for (const fx::CopyCall& copy : copies) {
      // XCopyArea can't scale, so one width and height, taken from the destination, serves both
      // sides.
      XCopyArea(screen.display, from, screen.window, gc, copy.src.left, copy.src.top,
                static_cast<unsigned>(copy.dst.Width()), static_cast<unsigned>(copy.dst.Height()), copy.dst.left,
                copy.dst.top);
    }
    XSync(screen.display, False);
    raw.push_back(Seconds(std::chrono::steady_clock::now() - start));
  }
  // Takes its values by copy because nth_element reorders them, and needs at least one. An even
  // count gives the upper of the middle two: 4, 1, 3, 2 gives 3.
  auto median = [](std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  const double engineMedian = median(engine);
  const double rawMedian = median(raw);
  state.counters["engine_ms"] = engineMedian * 1000;
  state.counters["raw_ms"] = rawMedian * 1000;
  // Above 1 the engine is slower: 6 ms against 4 ms gives 1.5. The library's own time per
  // iteration covers both halves, so only these counters tell them apart.
  state.counters["ratio"] = engineMedian / rawMedian;
  state.counters["copies"] = static_cast<double>(copies.size());
}

// One benchmark for each pattern from 1 to 36. The fixed count gives each median 30 values.
BENCHMARK(HurriedTransition)->DenseRange(1, 36)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
