// The photo library's figures, each as a ratio against a baseline measured
// in the same run (the machine is shared, so only ratios travel):
//   scan:   the folder walk against `find` over the same tree;
//   start:  first frame of a 100,000-file library against the Lite start
//           (one list picture loaded and composed);
//   tick:   what the GUI thread does on a tick (take the frame, hand it on)
//           against a plain frame copy, for a 24-megapixel JPEG at 1920x1080;
//   slow:   a 10,000-file library on a slow disk (20 ms for each folder
//           listed and each file opened, through the injected lister and
//           decoder): its first frame and the time between pictures,
//           against the same library without the delays;
//   save:   the round kept after each picture, a line added, against the
//           whole round of 100,000 written anew (as before);
//   memory: peak resident size of a show of that library, in a child;
//   heic:   a 12-megapixel HEIC's decode against the same picture as a JPEG,
//           and the peak resident size of a show of such photos.
// Usage: library_bench [FOLDER [STATE]]  (default
// /dev/shm/dalvane-library-bench, put it on tmpfs; STATE, where the round
// is saved, default /var/tmp: a real disk, whose syncs count). Not a test.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/ReadFile.h"
#include "resources/generator/JpegWriter.h"
#include "testing/HeifWriter.h"
#include "saver/core/pictures/LoadPicture.h"
#include "saver/core/pictures/Stretch.h"
#include "saver/core/library/FolderScan.h"
#include "saver/core/library/LibraryFeed.h"
#include "saver/core/library/OrderFile.h"
#include "saver/core/library/OrderText.h"
#include "saver/core/library/OtherFormats.h"
#include "saver/core/library/PictureOrder.h"

namespace fs = std::filesystem;
using namespace dalvane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr fx::Size kScreen{1920, 1080};
constexpr int kFolders = 100, kSubfolders = 10, kFilesEach = 100;  // 100,000 files
constexpr int kSlowFolders = 10;                                   // of them, 10,000 files
constexpr auto kSlowDiskDelay = std::chrono::milliseconds(20);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Photo-like samples: soft gradients with a little grain; 3 or 4 a pixel.
std::vector<std::uint8_t> PhotoSamples(int width, int height, unsigned seed, int channels) {
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * height * channels);
  std::minstd_rand grain(seed);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int g = static_cast<int>(grain() % 9) - 4;
      samples[i++] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + g, 0, 255));
      samples[i++] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + g, 0, 255));
      samples[i++] = static_cast<std::uint8_t>(std::clamp(128 + g + static_cast<int>(seed * 40 % 100), 0, 255));
      if (channels == 4) samples[i++] = 255;
    }
  }
  return samples;
}

std::vector<std::uint8_t> Photo(int width, int height, unsigned seed) {
  return resources::EncodeJpeg({width, height, resources::SampleLayout::Rgb, PhotoSamples(width, height, seed, 3)},
                               {90, false});
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void MakeTree(const fs::path& root) {
  if (fs::exists(root / "done-2")) return;
  fs::remove_all(root);
  fs::create_directories(root / "originals");
  for (unsigned k = 0; k < 4; ++k) {
    WriteBytes(root / "originals" / ("photo" + std::to_string(k) + ".jpg"), Photo(6000, 4000, k + 1));
  }
  int n = 0;
  for (int a = 0; a < kFolders; ++a) {
    for (int b = 0; b < kSubfolders; ++b) {
      const fs::path folder = root / "library" / std::to_string(2000 + a) / ("album" + std::to_string(b));
      fs::create_directories(folder);
      const fs::path slow = root / "slow-library" / std::to_string(2000 + a) / ("album" + std::to_string(b));
      if (a < kSlowFolders) fs::create_directories(slow);
      for (int c = 0; c < kFilesEach; ++c, ++n) {
        const fs::path original = root / "originals" / ("photo" + std::to_string(n % 4) + ".jpg");
        const std::string name = "IMG_" + std::to_string(c) + ".jpg";
        fs::create_hard_link(original, folder / name);
        if (a < kSlowFolders) fs::create_hard_link(original, slow / name);
      }
    }
  }
  std::ofstream(root / "done-2") << "ok";
}

Clock::duration TimeFind(const fs::path& folder) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // find's list would land in the bench's report; without /dev/null it cannot be kept out.
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execlp("find", "find", folder.c_str(), "-type", "f", "-name", "*.jpg", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return Clock::now() - start;
}

void Scan(const fs::path& folder) {
  // Warm the caches for both alike, then the better of three.
  TimeFind(folder);
  Clock::duration best = Clock::duration::max(), bestFind = Clock::duration::max();
  std::size_t found = 0;
  for (int i = 0; i < 3; ++i) {
    core::FileSystemLister lister;
    const std::atomic<bool> stop{false};
    const auto start = Clock::now();
    found = core::ScanFolder(folder, {true, core::LibraryExtensions()}, lister, [](std::string) {}, stop);
    best = std::min(best, Clock::now() - start);
    bestFind = std::min(bestFind, TimeFind(folder));
  }
  std::printf("scan:   %zu pictures in %.1f ms, find in %.1f ms: %.2f of find's speed (target >= 0.5)\n", found,
              Milliseconds(best), Milliseconds(bestFind), Milliseconds(bestFind) / Milliseconds(best));
}

std::unique_ptr<core::LibraryFeed> MakeFeed(const fs::path& folder) {
  core::LibraryServices services;
  services.seed = 7;
  return std::make_unique<core::LibraryFeed>(core::LibrarySettings{folder.string(), true, core::FitMode::Fit,
                                                                   core::CaptionMode::None},
                                             std::move(services));
}

void StartAndTick(const fs::path& folder, const fs::path& litePicture) {
  // The Lite start: one list picture loaded and composed into the frame.
  auto start = Clock::now();
  core::PictureLoad lite = core::LoadPicture(litePicture, {kScreen.width, kScreen.height});
  core::Image liteFrame(kScreen.width, kScreen.height);
  core::ComposeFrame(liteFrame, lite.image);
  const double liteMs = Milliseconds(Clock::now() - start);

  start = Clock::now();
  std::unique_ptr<core::LibraryFeed> feed = MakeFeed(folder);
  feed->Prepare(kScreen);
  feed->WaitUntilReady(kScreen, std::chrono::seconds(30));
  const double firstMs = Milliseconds(Clock::now() - start);
  std::printf("start:  first frame of the library in %.1f ms, Lite start %.1f ms: ratio %.2f (target <= 500 ms)\n",
              firstMs, liteMs, firstMs / liteMs);
  // Where the worker's time goes for one such picture.
  const fs::path photo = folder / "2000" / "album0" / "IMG_0.jpg";
  start = Clock::now();
  const common::FileBytes bytes = common::ReadWholeFile(photo);
  const auto read = Clock::now();
  const core::DecodedPhoto decoded = core::DecodePhoto(bytes.bytes, kScreen, core::FitMode::Fit);
  const auto decodedAt = Clock::now();
  const core::Image fitted = core::ComposePhoto(decoded.upright, kScreen, core::FitMode::Fit);
  std::printf("        of which, for one 24 MP picture: read %.1f ms, decode at %dx%d %.1f ms, fit %.1f ms\n",
              Milliseconds(read - start), decoded.upright.width, decoded.upright.height,
              Milliseconds(decodedAt - read), Milliseconds(Clock::now() - decodedAt));

  // A tick: take the ready frame and hand it on (a copy stands for the upload).
  std::vector<core::Pixel> uploaded(static_cast<std::size_t>(kScreen.width) * kScreen.height);
  double tickMs = 0, copyMs = 0;
  constexpr int kTicks = 5;
  for (int i = 0; i < kTicks; ++i) {
    feed->WaitUntilReady(kScreen, std::chrono::seconds(30));
    start = Clock::now();
    core::FeedFrame frame = feed->TakeNext(kScreen);
    std::memcpy(uploaded.data(), frame.frame.pixels.data(), uploaded.size() * sizeof(core::Pixel));
    tickMs += Milliseconds(Clock::now() - start);
    start = Clock::now();
    std::memcpy(uploaded.data(), liteFrame.pixels.data(), uploaded.size() * sizeof(core::Pixel));
    copyMs += Milliseconds(Clock::now() - start);
  }
  std::printf("tick:   GUI-thread work %.2f ms a tick, plain frame copy %.2f ms: ratio %.2f (target <= 5 ms)\n",
              tickMs / kTicks, copyMs / kTicks, tickMs / copyMs);
}

// 12-megapixel phone photos, 4032 x 3024, each as HEIC and as JPEG of the
// same samples; made once (the HEVC encoder takes a while) and kept.
constexpr int kPhoneWidth = 4032, kPhoneHeight = 3024, kPhonePhotos = 3;

void MakePhonePhotos(const fs::path& folder) {
  if (fs::exists(folder / "done")) return;
  fs::create_directories(folder / "heic");
  fs::create_directories(folder / "jpeg");
  for (int k = 0; k < kPhonePhotos; ++k) {
    const std::vector<std::uint8_t> samples = PhotoSamples(kPhoneWidth, kPhoneHeight, 10 + k, 4);
    test::HeifOptions options;
    options.quality = 80;
    options.fast = true;
    WriteBytes(folder / "heic" / ("IMG_" + std::to_string(k) + ".HEIC"),
               test::EncodeHeif({{kPhoneWidth, kPhoneHeight, samples}}, options));
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < samples.size(); i += 4) rgb.insert(rgb.end(), &samples[i], &samples[i + 3]);
    WriteBytes(folder / "jpeg" / ("IMG_" + std::to_string(k) + ".jpg"),
               resources::EncodeJpeg({kPhoneWidth, kPhoneHeight, resources::SampleLayout::Rgb, rgb}, {90, false}));
  }
  std::ofstream(folder / "done") << "ok";
}

// The better of three decodes, as the library does it for the screen.
double DecodeMs(const fs::path& file, fx::Size area) {
  const common::FileBytes bytes = common::ReadWholeFile(file, {1, core::kMaxPhotoFileBytes});
  double best = 1e12;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    const core::DecodedPhoto photo = core::DecodePhoto(bytes.bytes, area, core::FitMode::Fit);
    if (photo.status != core::PhotoStatus::Ready) return -1;
    best = std::min(best, Milliseconds(Clock::now() - start));
  }
  return best;
}

// A disk where each folder listed and each file opened first waits.
class SlowLister final : public core::FolderLister {
 public:
  std::optional<std::vector<core::FolderEntry>> List(const fs::path& folder) override {
    std::this_thread::sleep_for(kSlowDiskDelay);
    return m_disk.List(folder);
  }
  std::optional<fs::path> RealPath(const fs::path& folder) override { return m_disk.RealPath(folder); }

 private:
  core::FileSystemLister m_disk;
};

struct ShowTimes {
  double firstMs = 0;
  double betweenMeanMs = 0, betweenMaxMs = 0;  // from a take until the next frame is ready
  double takeMaxMs = 0;                        // the GUI thread's take
};

ShowTimes TimeShow(const fs::path& folder, bool slow) {
  core::LibraryServices services;
  services.seed = 11;
  if (slow) {
    services.lister = std::make_shared<SlowLister>();
    services.prepare = [](const fs::path& path, fx::Size area, core::FitMode fit, const std::atomic<bool>* cancel) {
      std::this_thread::sleep_for(kSlowDiskDelay);
      return core::PreparePhoto(path, area, fit, cancel);
    };
  }
  ShowTimes times;
  auto start = Clock::now();
  core::LibraryFeed feed(core::LibrarySettings{folder.string(), true, core::FitMode::Fit, core::CaptionMode::None},
                         std::move(services));
  feed.Prepare(kScreen);
  feed.WaitUntilReady(kScreen, std::chrono::seconds(60));
  times.firstMs = Milliseconds(Clock::now() - start);
  constexpr int kPictures = 8;
  for (int i = 0; i < kPictures; ++i) {
    start = Clock::now();
    const core::FeedFrame frame = feed.TakeNext(kScreen);
    const auto taken = Clock::now();
    times.takeMaxMs = std::max(times.takeMaxMs, Milliseconds(taken - start));
    feed.WaitUntilReady(kScreen, std::chrono::seconds(60));
    const double between = Milliseconds(Clock::now() - taken);
    times.betweenMeanMs += between / kPictures;
    times.betweenMaxMs = std::max(times.betweenMaxMs, between);
  }
  return times;
}

void SlowDisk(const fs::path& folder) {
  const ShowTimes fast = TimeShow(folder, false);
  const ShowTimes slow = TimeShow(folder, true);
  std::printf("slow:   10,000 files, 20 ms a listing and an open: first frame %.1f ms, same disk without delays "
              "%.1f ms: ratio %.2f (target <= 1000 ms)\n",
              slow.firstMs, fast.firstMs, slow.firstMs / fast.firstMs);
  std::printf("        next frame ready %.1f ms after a take (at most %.1f), without delays %.1f (at most %.1f): "
              "ratio %.2f; the shortest delay is 1000 ms\n",
              slow.betweenMeanMs, slow.betweenMaxMs, fast.betweenMeanMs, fast.betweenMaxMs,
              slow.betweenMeanMs / fast.betweenMeanMs);
  std::printf("        the GUI thread's take at most %.3f ms on the slow disk, %.3f ms without delays\n",
              slow.takeMaxMs, fast.takeMaxMs);
}

// The better of a few tries of `save`, in microseconds.
template <class Save>
double BestMicroseconds(int tries, Save save) {
  double best = 1e300;
  for (int i = 0; i < tries; ++i) {
    const auto start = Clock::now();
    save(i);
    best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return best;
}

void PhoneDecode(const fs::path& folder) {
  const fs::path heic = folder / "heic" / "IMG_0.HEIC", jpeg = folder / "jpeg" / "IMG_0.jpg";
  const double heicMs = DecodeMs(heic, kScreen);
  const double jpegMs = DecodeMs(jpeg, kScreen);
  // The JPEG at full size too: the library lets libjpeg halve it for this screen.
  const double jpegFullMs = DecodeMs(jpeg, {kPhoneWidth, kPhoneHeight});
  std::printf("heic:   12 MP HEIC decode for %dx%d %.0f ms, the same as JPEG %.0f ms (%.1f times), "
              "JPEG at full size %.0f ms (%.1f times)\n",
              kScreen.width, kScreen.height, heicMs, jpegMs, heicMs / jpegMs, jpegFullMs, heicMs / jpegFullMs);
}

void SaveCost(const fs::path& stateFolder) {
  const fs::path state = stateFolder / "dalvane-library-bench-state";
  fs::remove_all(state);
  const fs::path file = core::OrderFilePath(state, "/home/me/Pictures");
  // Near the end of a round of 100,000 pictures.
  std::vector<std::uint64_t> shown;
  for (int i = 0; i < 100'000; ++i) shown.push_back(core::TextHash("IMG_" + std::to_string(i) + ".jpg"));
  const std::string whole = core::FormatOrderText("/home/me/Pictures", 1, shown);
  const double rewrite = BestMicroseconds(5, [&](int) { core::SaveOrderFile(file, whole); });
  const double append =
      BestMicroseconds(50, [&](int i) { core::AppendToOrderFile(file, core::FormatShownLine(core::TextHash(std::to_string(i)))); });
  std::printf("save:   a picture's save near the end of a 100,000-picture round: a line added %.1f us, the whole "
              "round written (%.1f MB, as before) %.1f us: ratio %.4f\n",
              append, whole.size() / 1e6, rewrite, append / rewrite);
  // A hostile file of the most the reader takes: read once at start, then lines added.
  std::vector<std::uint64_t> junk(32 * 1024 * 1024 / 17, 0x0123456789ABCDEFull);
  core::SaveOrderFile(file, core::FormatOrderText("/home/me/Pictures", 1, junk));
  const double load = BestMicroseconds(1, [&](int) {
    fx::SeededRandom random(1);
    core::PictureOrder order(random);
    if (const std::optional<core::SavedRound> saved = core::ParseOrderText(core::LoadOrderFile(file), "/home/me/Pictures")) {
      order.Restore(*saved);
    }
  });
  const double appendAfter =
      BestMicroseconds(20, [&](int i) { core::AppendToOrderFile(file, core::FormatShownLine(core::TextHash(std::to_string(i)))); });
  std::printf("        with a hostile 32 MB round file: read once at start %.1f ms (off the GUI thread), then a "
              "line added %.1f us\n",
              load / 1000, appendAfter);
  fs::remove_all(state);
}

// In a child of its own, so the bench's fixtures do not count.
int ShowForMemory(const fs::path& folder, const char* what) {
  std::unique_ptr<core::LibraryFeed> feed = MakeFeed(folder);
  feed->Prepare(kScreen);
  core::Image current;
  for (int i = 0; i < 6; ++i) {
    feed->WaitUntilReady(kScreen, std::chrono::seconds(30));
    current = std::move(feed->TakeNext(kScreen).frame);
  }
  // Let the scan of all 100,000 finish too.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // The kernel's high-water mark of this process's own memory: the rusage
  // figure would carry the parent's peak across the exec.
  double peakMb = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peakMb = std::atof(line.c_str() + 6) / 1024.0;
  }
  std::printf("memory: peak resident %.1f MB for a show of %s at %dx%d (target <= 80 MB)\n", peakMb, what,
              kScreen.width, kScreen.height);
  return 0;
}

void MeasureMemoryInChild(const char* self, const fs::path& folder, const char* what) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    execl("/proc/self/exe", self, "--memory", folder.c_str(), what, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) return ShowForMemory(argv[2], argv[3]);
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("/dev/shm/dalvane-library-bench");
  const fs::path litePicture = DALVANE_BENCH_PICTURE;
  MakeTree(root);
  Scan(root / "library");
  StartAndTick(root / "library", litePicture);
  SlowDisk(root / "slow-library");
  SaveCost(argc > 2 ? fs::path(argv[2]) : fs::path("/var/tmp"));
  MeasureMemoryInChild(argv[0], root / "library", "100,000 files of 24 MP JPEGs");
  MakePhonePhotos(root / "phone");
  PhoneDecode(root / "phone");
  MeasureMemoryInChild(argv[0], root / "phone" / "jpeg", "12 MP JPEGs");
  MeasureMemoryInChild(argv[0], root / "phone" / "heic", "12 MP HEICs");
  return 0;
}
