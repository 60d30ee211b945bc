// Paced transitions on a real X server with the show's own event queue and
// clock: wall time and CPU time of one transition per Speed at the screen's
// size with the show's block size, beside the time its count gives it
// (nominal); each once with the steps as given (as the show paced before
// its transitions were scaled to the 1024 x 768 grid) and once scaled.
// Usage: x11_pacing_bench [pattern] [speed...]   (run it under Xvfb)
#include "effects/RunEffect.h"
#include "saver/core/show/MonitorLayout.h"
#include "saver/x11/X11Canvas.h"
#include "saver/x11/X11EventQueue.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace dalvane;

// User plus system time of the whole process, all threads included. The X server's own work is not
// in it, and only the difference between two calls is of use.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ShowScreen {
  Display* display = nullptr;
  Window window = 0;
  int width = 0;
  int height = 0;
  std::unique_ptr<x11::FramePixmap> frame;
  std::unique_ptr<x11::DrawableCanvas> canvas;

  explicit ShowScreen(Display* d) : display(d) {
    width = DisplayWidth(d, DefaultScreen(d));
    height = DisplayHeight(d, DefaultScreen(d));
    XSetWindowAttributes attributes{};
    // Window managers leave an override-redirect window alone, so it keeps the full screen size
    // and the 0, 0 position asked for here.
    attributes.override_redirect = True;
    window = XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect, &attributes);
    XMapWindow(d, window);
    frame = std::make_unique<x11::FramePixmap>(d, window, width, height);
    canvas = std::make_unique<x11::DrawableCanvas>(d, window, width, height);
    // Waits until the server has handled the creation and mapping, so that setup does not leak
    // into the first timed transition.
    XSync(d, False);
  }
};

// A dry run on a clock that jumps to each due time ends at the nominal time.
double NominalSeconds(int pattern, int width, int height, std::uint8_t block, std::int16_t delay,
                      fx::PaceScale scale) {
  const fx::RecordingCanvas source(fx::Rect{0, 0, width, height});
  fx::RecordingCanvas target(fx::Rect{0, 0, width, height});
  fx::QuietEventQueue queue;
  fx::SeededRandom random(1);
  fx::RunEffect(static_cast<std::uint8_t>(pattern), source, target, block, delay, 0, 0, queue, random, scale);
  return std::chrono::duration<double>(queue.Clock().Now()).count();
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  const int pattern = argc > 1 ? std::atoi(argv[1]) : 1;
  std::vector<int> speeds;
  for (int i = 2; i < argc; ++i) speeds.push_back(std::atoi(argv[i]));
  if (speeds.empty()) speeds = {3, 150, 300};

  ShowScreen screen(display);
  const std::uint8_t block = core::BlockSizeForScreen({screen.width, screen.height});
  x11::X11EventQueue queue(display, [] { return false; });
  fx::SeededRandom random(1);
  std::printf("%dx%d, %d-pixel blocks, pattern %d\n%6s %-9s %10s %10s %10s %8s\n", screen.width, screen.height, block,
              pattern, "speed", "steps", "wall_s", "cpu_s", "nominal_s", "ratio");
  const std::pair<const char*, fx::PaceScale> scales[] = {{"as given", {}}, {"scaled", {fx::kXgaGridBlocks}}};
  for (const int speed : speeds) {
    for (const auto& [name, scale] : scales) {
      const auto delay = static_cast<std::int16_t>(30100 - 100 * speed);
      const double cpuStart = CpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      fx::RunEffect(static_cast<std::uint8_t>(pattern), screen.frame->Canvas(), *screen.canvas, block, delay, 0, 0,
                    queue, random, scale);
      XSync(display, False);
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double cpu = CpuSeconds() - cpuStart;
      const double nominal = NominalSeconds(pattern, screen.width, screen.height, block, delay, scale);
      std::printf("%6d %-9s %10.3f %10.3f %10.3f %8.3f\n", speed, name, wall, cpu, nominal,
                  nominal > 0 ? wall / nominal : 0.0);
      std::fflush(stdout);
    }
  }
  XCloseDisplay(display);
  return 0;
}
