// Starts a program on the X display and measures what a user of a slide show
// sees and pays: the time until its first picture stands on the screen, and
// its processor time (children it waited for included) and peak memory over
// a run of a given length. bench/peers.sh runs it for each program; how the
// screen is watched is said in ProbeRun.h.
//
// Usage: show_probe [--window MS] [--seconds S] [--interval MS] [--server-pid PID] -- PROGRAM [ARGS...]
// Prints one line of results (see RunProbe in ProbeRun.h).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>

#include "ProbeRun.h"

namespace {

using dalvane::bench::kSampleStep;
using dalvane::bench::Samples;

// Reads the centre quarter of the root window through shared memory.
class ScreenSampler {
 public:
  explicit ScreenSampler(Display* display) : m_display(display) {
    const int screen = DefaultScreen(display);
    m_width = DisplayWidth(display, screen) / 2;
    m_height = DisplayHeight(display, screen) / 2;
    m_left = m_width / 2;
    m_top = m_height / 2;
    m_image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                              nullptr, &m_segment, m_width, m_height);
    m_segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_image->bytes_per_line) * m_height, IPC_CREAT | 0600);
    m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
    m_segment.readOnly = False;
    XShmAttach(display, &m_segment);
    XSync(display, False);
    shmctl(m_segment.shmid, IPC_RMID, nullptr);  // gone once both sides detach
  }
  ~ScreenSampler() {
    XShmDetach(m_display, &m_segment);
    m_image->data = nullptr;  // the segment, not Xlib's to free
    XDestroyImage(m_image);
    shmdt(m_segment.shmaddr);
  }

  Samples Grab() {
    XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, m_left, m_top, AllPlanes);
    Samples samples;
    samples.reserve(static_cast<std::size_t>(m_width / kSampleStep + 1) * (m_height / kSampleStep + 1) * 3);
    for (int y = 0; y < m_height; y += kSampleStep) {
      for (int x = 0; x < m_width; x += kSampleStep) {
        const unsigned long pixel = XGetPixel(m_image, x, y);
        samples.push_back(static_cast<std::uint8_t>(pixel >> 16));
        samples.push_back(static_cast<std::uint8_t>(pixel >> 8));
        samples.push_back(static_cast<std::uint8_t>(pixel));
      }
    }
    return samples;
  }

 private:
  Display* m_display;
  XShmSegmentInfo m_segment{};
  XImage* m_image = nullptr;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

// A black screen to start from, whatever the last program left on the root.
void ClearRoot(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
  XClearWindow(display, root);
  XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<dalvane::bench::ProbeOptions> options = dalvane::bench::ParseProbeOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: show_probe [--window MS] [--seconds S] [--interval MS] [--server-pid PID] -- PROGRAM "
                 "[ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "show_probe: needs an X display with shared memory images\n");
    return 1;
  }
  ClearRoot(display);
  int status = 0;
  {
    ScreenSampler sampler(display);
    status = dalvane::bench::RunProbe("show_probe", *options, [&sampler] { return dalvane::bench::Sight{sampler.Grab(), {}}; });
  }
  XCloseDisplay(display);
  return status;
}
