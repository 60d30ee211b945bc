#include "ProbeRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace dalvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVisibleChange = 48;     // sum of the channel differences
constexpr double kArrivedShare = 0.9;  // "90% of the first picture"
constexpr double kPictureFrom = 0.8;   // the picture: the last fifth of the window
constexpr int kPictureSamples = 10;    // states of the screen averaged over it

struct Frame {
  double ms;
  Samples samples;
};

// How far the screen stands from what it started as, over all samples.
double Change(const Samples& screen, const Samples& before) {
  long sum = 0;
  for (std::size_t c = 0; c < screen.size() && c < before.size(); ++c) sum += std::abs(int{screen[c]} - int{before[c]});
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

pid_t Spawn(const ProbeOptions& options) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so the end reaches the children it started too.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  std::vector<char*> command = options.command;
  if (posix_spawnp(&pid, command[0], nullptr, &attributes, command.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Keeps every different screen until the window has passed.
std::vector<Frame> WatchScreen(const std::function<Samples()>& grab, const ProbeOptions& options,
                               Clock::time_point start) {
  std::vector<Frame> frames;
  auto next = start;
  while (MillisecondsSince(start) < options.windowMs) {
    Samples samples = grab();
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
  double peakMb = 0;  // the program's own, from the kernel's high-water mark
};

// The peak resident size of the program's own memory. Not the rusage of its
// end: a program started from this probe carries the probe's peak in it
// across its exec, and the probe holds screen copies.
std::optional<double> OwnPeakMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return std::nullopt;
}

// Lets the program run until `seconds` after its start, then ends its group.
Ending EndAfter(pid_t pid, double seconds, Clock::time_point start) {
  Ending ending;
  while (MillisecondsSince(start) < seconds * 1000) {
    if (wait4(pid, &ending.status, WNOHANG, &ending.usage) == pid) return ending;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (const std::optional<double> peak = OwnPeakMb(pid)) ending.peakMb = *peak;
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

}  // namespace

std::optional<ProbeOptions> ParseProbeOptions(int argc, char** argv) {
  ProbeOptions options;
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

int RunProbe(const char* name, const ProbeOptions& options, const std::function<Samples()>& grab) {
  const Samples before = grab();
  const auto start = Clock::now();
  const pid_t pid = Spawn(options);
  if (pid < 0) {
    std::fprintf(stderr, "%s: cannot start %s\n", name, options.command[0]);
    return 1;
  }
  const std::vector<Frame> frames = WatchScreen(grab, options, start);
  const Ending ending = EndAfter(pid, options.seconds, start);
  const std::optional<double> first = TimeToFirstPicture(before, frames, options.windowMs);
  std::printf("first_picture_ms=%s cpu_s=%.3f peak_rss_mb=%.1f exit=%d\n",
              first ? std::to_string(std::lround(*first)).c_str() : "none",
              Seconds(ending.usage.ru_utime) + Seconds(ending.usage.ru_stime),
              ending.peakMb > 0 ? ending.peakMb : static_cast<double>(ending.usage.ru_maxrss) / 1024.0,
              WIFEXITED(ending.status) ? WEXITSTATUS(ending.status) : 128 + WTERMSIG(ending.status));
  return 0;
}

}  // namespace dalvane::bench
