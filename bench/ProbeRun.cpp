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
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace dalvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVisibleChange = 48;     // sum of the channel differences
constexpr double kArrivedShare = 0.9;  // "90% of the first picture"
constexpr double kPictureFrom = 0.8;   // the picture: the last fifth of the window
constexpr int kPictureSamples = 10;    // states of the screen averaged over it

struct Frame {
  double ms;                   // when it was read, or shown where the reader knows
  std::optional<double> sinceMs;  // when the read before it was shown, where known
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

struct Arrival {
  double pictureMs;  // half-way back to the read before, where frames have times
  double frameMs;
};

// The first frame that shows the picture of the end of the window.
std::optional<Arrival> TimeToFirstPicture(const Samples& before, const std::vector<Frame>& frames, int windowMs) {
  if (frames.empty()) return std::nullopt;
  double picture = 0;
  for (int i = 0; i < kPictureSamples; ++i) {
    const double ms = windowMs * (kPictureFrom + (1 - kPictureFrom) * (i + 1) / kPictureSamples);
    picture += Change(FrameAt(frames, ms).samples, before) / kPictureSamples;
  }
  // Less than a tenth of the screen visibly changed: no picture came.
  if (picture < static_cast<double>(before.size() / 3) * kVisibleChange / 10) return std::nullopt;
  for (const Frame& frame : frames) {
    if (Change(frame.samples, before) < kArrivedShare * picture) continue;
    const double pictureMs = frame.sinceMs ? (frame.ms + *frame.sinceMs) / 2 : frame.ms;
    return Arrival{pictureMs, frame.ms};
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
std::vector<Frame> WatchScreen(const std::function<Sight()>& grab, const ProbeOptions& options,
                               Clock::time_point start) {
  std::vector<Frame> frames;
  std::optional<double> lastShownMs;
  auto next = start;
  while (MillisecondsSince(start) < options.windowMs) {
    Sight sight = grab();
    std::optional<double> shownMs;
    if (sight.shownAt) shownMs = std::chrono::duration<double, std::milli>(*sight.shownAt - start).count();
    const double ms = shownMs.value_or(MillisecondsSince(start));
    if (frames.empty() || sight.samples != frames.back().samples) {
      frames.push_back(Frame{ms, shownMs ? lastShownMs : std::nullopt, std::move(sight.samples)});
    }
    lastShownMs = shownMs;
    next += std::chrono::milliseconds(options.intervalMs);
    std::this_thread::sleep_until(next);
  }
  return frames;
}

// A number of the kB figures of /proc/PID/status ("VmRSS:", "VmHWM:").
std::optional<double> StatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::size_t length = std::strlen(field);
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, length, field) == 0) return std::atof(line.c_str() + length);
  }
  return std::nullopt;
}

// The program and every process descended from it that is alive now.
std::vector<pid_t> FamilyOf(pid_t pid) {
  std::vector<pid_t> family{pid};
  for (std::size_t i = 0; i < family.size(); ++i) {
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(family[i]) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::ifstream children(task.path() / "children");
      for (pid_t child; children >> child;) family.push_back(child);
    }
  }
  return family;
}

// Reads the family's resident memory every 10 ms on a thread of its own.
class FamilyMemory {
 public:
  explicit FamilyMemory(pid_t pid) : m_thread([this, pid] { Watch(pid); }) {}
  ~FamilyMemory() { Stop(); }
  FamilyMemory(const FamilyMemory&) = delete;
  FamilyMemory& operator=(const FamilyMemory&) = delete;

  // The highest sum seen, in kB.
  double Stop() {
    m_running = false;
    if (m_thread.joinable()) m_thread.join();
    return m_peakKb;
  }

 private:
  void Watch(pid_t pid) {
    while (m_running) {
      double sum = 0;
      for (const pid_t member : FamilyOf(pid)) sum += StatusKb(member, "VmRSS:").value_or(0);
      if (sum > m_peakKb) m_peakKb = sum;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::atomic<bool> m_running{true};
  double m_peakKb = 0;  // written by the thread only, read after the join
  std::thread m_thread;
};

// User and system time of a process so far, in seconds.
std::optional<double> ProcessorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');  // the command's name may hold spaces
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {  // field 3 is the state
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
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
  const std::optional<double> kb = StatusKb(pid, "VmHWM:");
  return kb ? std::optional<double>(*kb / 1024.0) : std::nullopt;
}

// Lets the program run until `seconds` after its start; true when it ended by itself.
bool RunsUntil(pid_t pid, double seconds, Clock::time_point start, Ending& ending) {
  while (MillisecondsSince(start) < seconds * 1000) {
    if (wait4(pid, &ending.status, WNOHANG, &ending.usage) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Ends the program's group, asking first.
void EndGroup(pid_t pid, Ending& ending) {
  kill(-pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (wait4(pid, &ending.status, WNOHANG, &ending.usage) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid, SIGKILL);
  wait4(pid, &ending.status, 0, &ending.usage);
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
    else if (name == "--server-pid") options.serverPid = static_cast<pid_t>(std::atoi(argv[i + 1]));
    else return std::nullopt;
  }
  if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) return std::nullopt;
  for (++i; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  if (options.windowMs <= 0 || options.intervalMs <= 0) return std::nullopt;
  return options;
}

int RunProbe(const char* name, const ProbeOptions& options, const std::function<Sight()>& grab) {
  const Samples before = grab().samples;
  const auto start = Clock::now();
  const pid_t pid = Spawn(options);
  if (pid < 0) {
    std::fprintf(stderr, "%s: cannot start %s\n", name, options.command[0]);
    return 1;
  }
  FamilyMemory family(pid);
  const std::vector<Frame> frames = WatchScreen(grab, options, start);
  const std::optional<double> serverFrom =
      options.serverPid > 0 ? ProcessorSeconds(options.serverPid) : std::nullopt;
  const double serverFromMs = MillisecondsSince(start);
  Ending ending;
  const bool endedItself = RunsUntil(pid, options.seconds, start, ending);
  if (!endedItself) {
    if (const std::optional<double> peak = OwnPeakMb(pid)) ending.peakMb = *peak;
  }
  const double familyMb = family.Stop() / 1024.0;
  const std::optional<double> serverTo = serverFrom ? ProcessorSeconds(options.serverPid) : std::nullopt;
  const double serverSeconds = serverTo ? (MillisecondsSince(start) - serverFromMs) / 1000 : 0;
  if (!endedItself) EndGroup(pid, ending);

  const std::optional<Arrival> first = TimeToFirstPicture(before, frames, options.windowMs);
  const double ownMb = ending.peakMb > 0 ? ending.peakMb : static_cast<double>(ending.usage.ru_maxrss) / 1024.0;
  std::printf("first_picture_ms=%s first_frame_ms=%s cpu_s=%.3f peak_rss_mb=%.1f own_peak_mb=%.1f "
              "server_cpu_s=%.3f server_s=%.1f exit=%d\n",
              first ? std::to_string(std::lround(first->pictureMs)).c_str() : "none",
              first ? std::to_string(std::lround(first->frameMs)).c_str() : "none",
              Seconds(ending.usage.ru_utime) + Seconds(ending.usage.ru_stime), std::max(familyMb, ownMb), ownMb,
              serverTo ? *serverTo - *serverFrom : 0.0, serverSeconds,
              WIFEXITED(ending.status) ? WEXITSTATUS(ending.status) : 128 + WTERMSIG(ending.status));
  return 0;
}

}  // namespace dalvane::bench
