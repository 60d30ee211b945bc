// The photo library at scale, each figure against a baseline of the same
// run: a library of 1,000,000 files (and one of 100,000) walked until every
// picture is in the order, against `find` over the same tree; and the peak
// resident size of the process meanwhile, in a child of its own so the
// bench's own work does not count.
// Usage: library_scale_bench [FOLDER] (default /dev/shm/dalvane-scale-bench,
// put it on tmpfs; the trees are hard links to one small JPEG). Not a test.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "resources/generator/JpegWriter.h"
#include "saver/core/library/FolderSource.h"
#include "saver/core/library/LibraryFeed.h"
#include "saver/core/library/OtherFormats.h"

namespace fs = std::filesystem;
using namespace dalvane;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// 100 pictures a folder, 10 folders a year, as many years as it takes.
void MakeTree(const fs::path& root, int files) {
  const fs::path done = root / ("done-" + std::to_string(files));
  if (fs::exists(done)) return;
  fs::remove_all(root / "library");
  fs::create_directories(root);
  const fs::path original = root / "original.jpg";
  const std::vector<std::uint8_t> jpeg =
      resources::EncodeJpeg({64, 48, resources::SampleLayout::Rgb, std::vector<std::uint8_t>(64 * 48 * 3, 128)}, {90, false});
  std::ofstream(original, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  for (int n = 0; n < files; ++n) {
    const fs::path folder = root / "library" / std::to_string(2000 + n / 1000) / ("album" + std::to_string(n / 100 % 10));
    if (n % 100 == 0) fs::create_directories(folder);
    fs::create_hard_link(original, folder / ("IMG_" + std::to_string(n % 100) + ".jpg"));
  }
  std::ofstream(done) << "ok";
}

Clock::duration TimeFind(const fs::path& folder) {
  std::fflush(stdout);  // the child's stdout is reopened, which would write this buffer twice
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execlp("find", "find", folder.c_str(), "-type", "f", "-name", "*.jpg", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return Clock::now() - start;
}

// The folder source, saying when its first listing has ended.
class TimedSource final : public core::PhotoSource {
 public:
  explicit TimedSource(const fs::path& folder)
      : m_folder(core::FolderSourceSetup{folder.string(), true, core::LibraryExtensions()}) {}
  void List(core::PhotoChanges& changes, const std::atomic<bool>& stop) override {
    m_folder.List(changes, stop);
    const std::lock_guard lock(m_mutex);
    m_listed = true;
    m_changed.notify_all();
  }
  void Follow(core::PhotoChanges& changes, const std::atomic<bool>& stop) override { m_folder.Follow(changes, stop); }
  void Interrupt() override { m_folder.Interrupt(); }
  core::PhotoBytes Read(std::string_view key) override { return m_folder.Read(key); }
  std::optional<core::CivilTime> Modified(std::string_view key) override { return m_folder.Modified(key); }
  void WaitListed() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_listed; });
  }

 private:
  core::FolderSource m_folder;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_listed = false;
};

double PeakMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// The library's walk until every picture is in its order: a show that has
// asked for one small frame, so frames weigh nothing here.
int ScanInChild(const char* folder) {
  auto source = std::make_shared<TimedSource>(folder);
  core::LibraryServices services;
  services.source = source;
  services.seed = 5;
  const auto start = Clock::now();
  core::LibraryFeed feed(core::LibrarySettings{folder, true, core::FitMode::Fit, core::CaptionMode::None},
                         std::move(services));
  feed.Prepare({64, 48});
  source->WaitListed();
  const double ms = Milliseconds(Clock::now() - start);
  std::printf("%.3f %.1f\n", ms, PeakMb());
  std::fflush(stdout);
  _exit(0);
}

void Measure(const fs::path& root, int files, double peakTarget) {
  MakeTree(root, files);
  const fs::path library = root / "library";
  TimeFind(library);  // both from warm caches
  double bestMs = 1e12, peak = 0, bestFind = 1e12;
  for (int i = 0; i < 3; ++i) {
    int out[2];
    if (pipe(out) != 0) return;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      execl("/proc/self/exe", "library_scale_bench", "--scan", library.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char text[128] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    waitpid(child, nullptr, 0);
    double ms = 0, mb = 0;
    if (got > 0 && std::sscanf(text, "%lf %lf", &ms, &mb) == 2) {
      bestMs = std::min(bestMs, ms);
      peak = std::max(peak, mb);
    }
    bestFind = std::min(bestFind, Milliseconds(TimeFind(library)));
  }
  std::printf("scale:  %d files walked into the order in %.0f ms, find %.0f ms: %.2f times find's time (target <= "
              "1.5); peak resident %.1f MB (target < %.0f MB)\n",
              files, bestMs, bestFind, bestMs / bestFind, peak, peakTarget);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scan") == 0) return ScanInChild(argv[2]);
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("/dev/shm/dalvane-scale-bench");
  Measure(root / "small", 100'000, 80);
  Measure(root / "large", 1'000'000, 100);
  return 0;
}
