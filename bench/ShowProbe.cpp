// Starts a program on the X display and measures what a user of a slide show
// sees and pays: the time until its first picture stands on the screen, and
// its processor time (children it waited for included) and peak memory over
// a run of a given length. bench/peers.sh runs it for each program.
//
// Usage: show_probe [--window MS] [--seconds S] [--interval MS] -- PROGRAM [ARGS...]
// Prints one line: first_picture_ms=N cpu_s=X peak_rss_mb=Y exit=E
//
// The screen is read every --interval ms (2) for --window ms (4000) after the
// start, in the centre quarter of the screen, where every program puts its
// picture. The picture is what stands there in the last fifth of the window;
// it has arrived once the screen differs from the black it started from by
// 90% as much as the picture does, summed over the sampled pixels, so a fade
// counts near its end and a picture that pans or zooms still counts.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Samples = std::vector<std::uint8_t>;  // r, g, b of every sampled pixel

constexpr int kSampleStep = 8;         // every 8th pixel in each direction
constexpr int kVisibleChange = 48;     // sum of the channel differences
constexpr double kArrivedShare = 0.9;  // "90% of the first picture"
constexpr double kPictureFrom = 0.8;   // the picture: the last fifth of the window
constexpr int kPictureSamples = 10;    // states of the screen averaged over it

struct Options {
  int windowMs = 4000;
  double seconds = 0;
  int intervalMs = 2;
  std::vector<char*> command;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i + 1 < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    const std::string name = argv[i];
    if (name == "--window") options.windowMs = std::atoi(argv[i + 1]);
    else if (name == "--seconds") options.seconds = std::atof(argv[i + 1]);
    else if (name == "--interval") options.intervalMs = std::atoi(argv[i + 1]);
    else return std::nullopt;
  }
  if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) return std::nullopt;
  for (++i; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  if (options.windowMs <= 0 || options.intervalMs <= 0) return std::nullopt;
  return options;
}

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

struct Frame {
  double ms;
  Samples samples;
};

// How far the screen stands from the black it started from, over all samples.
double Change(const Samples& screen, const Samples& before) {
  long sum = 0;
  for (std::size_t c = 0; c < screen.size(); ++c) sum += std::abs(int{screen[c]} - int{before[c]});
  return static_cast<double>(sum);
}

// The screen as it stood at `ms`: the last different frame seen by then.
const Frame& FrameAt(const std::vector<Frame>& frames, double ms) {
  auto at = frames.begin();
  for (auto next = frames.begin(); next != frames.end() && next->ms <= ms; ++next) at = next;
  return *at;
}

// The first frame that shows the picture of the end of the window.
std::optional<double> TimeToFirstPicture(const Samples& before, const std::vector<Frame>& frames, int windowMs) {
  if (frames.empty()) return std::nullopt;
  double picture = 0;
  for (int i = 0; i < kPictureSamples; ++i) {
    const double ms = windowMs * (kPictureFrom + (1 - kPictureFrom) * (i + 1) / kPictureSamples);
    picture += Change(FrameAt(frames, ms).samples, before) / kPictureSamples;
  }
  // Less than a tenth of the screen visibly changed: no picture came.
  if (picture < static_cast<double>(before.size() / 3) * kVisibleChange / 10) return std::nullopt;
  for (const Frame& frame : frames) {
    if (Change(frame.samples, before) >= kArrivedShare * picture) return frame.ms;
  }
  return std::nullopt;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Spawn(const Options& options) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so the end reaches the children it started too.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, options.command[0], nullptr, &attributes, options.command.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Keeps every different screen until the window has passed.
std::vector<Frame> WatchScreen(ScreenSampler& sampler, const Options& options, Clock::time_point start) {
  std::vector<Frame> frames;
  auto next = start;
  while (MillisecondsSince(start) < options.windowMs) {
    Samples samples = sampler.Grab();
    const double ms = MillisecondsSince(start);
    if (frames.empty() || samples != frames.back().samples) frames.push_back(Frame{ms, std::move(samples)});
    next += std::chrono::milliseconds(options.intervalMs);
    std::this_thread::sleep_until(next);
  }
  return frames;
}

struct Ending {
  rusage usage{};
  int status = 0;
};

// Lets the program run until `seconds` after its start, then ends its group.
Ending EndAfter(pid_t pid, double seconds, Clock::time_point start) {
  Ending ending;
  while (MillisecondsSince(start) < seconds * 1000) {
    if (wait4(pid, &ending.status, WNOHANG, &ending.usage) == pid) return ending;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (wait4(pid, &ending.status, WNOHANG, &ending.usage) == pid) return ending;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid, SIGKILL);
  wait4(pid, &ending.status, 0, &ending.usage);
  return ending;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// A black screen to start from, whatever the last program left on the root.
void ClearRoot(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
  XClearWindow(display, root);
  XSync(display, False);
}

struct Result {
  std::optional<double> firstPictureMs;
  Ending ending;
};

std::optional<Result> Measure(Display* display, const Options& options) {
  ClearRoot(display);
  ScreenSampler sampler(display);
  const Samples before = sampler.Grab();
  const auto start = Clock::now();
  const pid_t pid = Spawn(options);
  if (pid < 0) return std::nullopt;
  const std::vector<Frame> frames = WatchScreen(sampler, options, start);
  const Ending ending = EndAfter(pid, options.seconds, start);
  return Result{TimeToFirstPicture(before, frames, options.windowMs), ending};
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: show_probe [--window MS] [--seconds S] [--interval MS] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "show_probe: needs an X display with shared memory images\n");
    return 1;
  }
  const std::optional<Result> result = Measure(display, *options);
  XCloseDisplay(display);
  if (!result) {
    std::fprintf(stderr, "show_probe: cannot start %s\n", options->command[0]);
    return 1;
  }
  const rusage& usage = result->ending.usage;
  const int status = result->ending.status;
  std::printf("first_picture_ms=%s cpu_s=%.3f peak_rss_mb=%.1f exit=%d\n",
              result->firstPictureMs ? std::to_string(std::lround(*result->firstPictureMs)).c_str() : "none",
              Seconds(usage.ru_utime) + Seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
