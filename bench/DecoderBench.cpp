// The confined decoder's cost, each figure against the same work in the
// bench's own process in the same run:
//   start:   a new decoder's first picture (start, confinement, a 64x64
//            HEIC) against that picture decoded here;
//   picture: a kept decoder's picture for a 1920x1080 screen (bytes over,
//            frame back) against the same decode here, for a 12 MP JPEG, a
//            12 MP HEIC, the same as a grid of 48 tiles, and a 1080p PNG;
//   hostile: each crafted HEIF file in a decoder of its own: the time to
//            the answer and the decoder's peak resident size;
//   claims:  the HEIF box reader's time on a good file against its decode,
//            and on the files it refuses, the decoder's answer with it
//            against libheif's alone under the decoder's limits.
// Usage: decoder_bench. Not a test.
#include <libheif/heif.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "resources/generator/JpegWriter.h"
#include "saver/core/library/HeifClaims.h"
#include "saver/core/library/Photo.h"
#include "saver/posix/DecoderConfinement.h"
#include "saver/posix/DecoderProcess.h"
#include "testing/HeifWriter.h"
#include "testing/HostileHeif.h"

using namespace dalvane;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr fx::Size kScreen{1920, 1080};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Bytes Samples(int width, int height, int channels) {
  Bytes samples(static_cast<std::size_t>(width) * height * channels);
  std::minstd_rand grain(3);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int g = static_cast<int>(grain() % 9) - 4;
      samples[i++] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + g, 0, 255));
      samples[i++] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + g, 0, 255));
      samples[i++] = static_cast<std::uint8_t>(std::clamp(128 + g, 0, 255));
      if (channels == 4) samples[i++] = 255;
    }
  }
  return samples;
}

Bytes Png(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const Bytes samples = Samples(width, height, 3);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr);
  out.resize(size);
  return out;
}

template <class Decode>
double BestMs(int tries, Decode decode) {
  double best = 1e300;
  for (int i = 0; i < tries; ++i) {
    const auto start = Clock::now();
    const core::PreparedPhoto photo = decode();
    if (photo.status != core::PhotoStatus::Ready) return -1;
    best = std::min(best, Milliseconds(Clock::now() - start));
  }
  return best;
}

void Start(const Bytes& small) {
  (void)core::PrepareDecoded(small, core::PhotoRequest{kScreen});  // libheif's set-up, once
  const double here = BestMs(5, [&] { return core::PrepareDecoded(small, core::PhotoRequest{kScreen}); });
  std::vector<double> starts;
  for (int i = 0; i < 5; ++i) {
    posix::DecoderProcess decoder;
    const auto start = Clock::now();
    if (decoder.Prepare(small, core::PhotoRequest{kScreen}, nullptr).status != core::PhotoStatus::Ready) return;
    starts.push_back(Milliseconds(Clock::now() - start));
  }
  std::sort(starts.begin(), starts.end());
  std::printf("start:   a new decoder's first picture (64x64 HEIC for %dx%d) %.1f ms (median of 5), here %.1f ms: "
              "the start costs %.1f ms\n",
              kScreen.width, kScreen.height, starts[2], here, starts[2] - here);
}

void Picture(posix::DecoderProcess& decoder, const char* what, const Bytes& file) {
  const double here = BestMs(3, [&] { return core::PrepareDecoded(file, core::PhotoRequest{kScreen}); });
  const double there = BestMs(3, [&] { return decoder.Prepare(file, core::PhotoRequest{kScreen}, nullptr); });
  std::printf("picture: %-26s decoder %6.1f ms, here %6.1f ms: +%.1f ms (ratio %.2f)\n", what, there, here,
              there - here, there / here);
}

// A process's own peak resident size (VmHWM: the high-water mark of its
// memory since its exec; rusage's figure carries the spawning process's).
double PeakMb(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// Each file in a decoder of its own, whose peak is watched while it works
// (one that dies takes its figure with it: the last one seen is given).
void Hostile(const test::HostileFile& file, const Bytes& small) {
  posix::DecoderProcess decoder;
  (void)decoder.Prepare(small, core::PhotoRequest{{64, 48}}, nullptr);
  const pid_t process = decoder.Process();
  std::atomic<bool> done{false};
  double peak = 0;
  std::thread watch([&] {
    while (!done) {
      peak = std::max(peak, PeakMb(process));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto start = Clock::now();
  const core::PreparedPhoto photo = decoder.Prepare(file.bytes, core::PhotoRequest{kScreen}, nullptr);
  const double ms = Milliseconds(Clock::now() - start);
  const bool died = decoder.Process() != process;
  if (!died) peak = std::max(peak, PeakMb(process));
  done = true;
  watch.join();
  std::printf("hostile: %-32s %6zu bytes: %s in %.0f ms, %s; decoder peak %s%.1f MB\n", file.name.c_str(),
              file.bytes.size(), photo.status == core::PhotoStatus::Ready ? "shown" : "passed over", ms,
              died ? "the decoder died and is started anew" : "the decoder kept", died ? "at least " : "", peak);
}

// libheif alone on the file, without the box reader, under the decoder's
// limits: the bench itself started anew (`--libheif FILE`), so its peak is
// its own. Its time, its peak and how it ended.
int LibheifAloneHere(const char* path) {
  std::ifstream in(path, std::ios::binary);
  Bytes file(std::istreambuf_iterator<char>(in), {});
  if (file.empty()) return 2;
  file.erase(file.begin());  // the fuzz target's first byte picks the screen
  constexpr std::uint64_t kSpace = posix::kDecodeWorkBytes + 64ull * 1024 * 1024;  // with the program's own mappings
  const rlimit space{kSpace, kSpace};
  const rlimit cpu{posix::kDecodeCpuSeconds, posix::kDecodeCpuSeconds};
  setrlimit(RLIMIT_AS, &space);
  setrlimit(RLIMIT_CPU, &cpu);
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  const bool decoded =
      heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
      heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code == heif_error_Ok;
  std::fprintf(stderr, "%.1f\n", PeakMb(getpid()));
  return decoded ? 0 : 1;
}

void LibheifAlone(const char* name, const std::string& path) {
  std::fflush(stdout);
  int out[2];
  if (pipe(out) != 0) return;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDERR_FILENO);
    execl("/proc/self/exe", "decoder_bench", "--libheif", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  const ssize_t got = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const char* ended = WIFSIGNALED(status) ? "killed" : WEXITSTATUS(status) == 0 ? "decoded" : "refused";
  std::printf("claims:  %-22s libheif alone under the limits: %s after %.0f ms, peak %s MB\n", name, ended,
              Milliseconds(Clock::now() - start), got > 0 ? std::string(text, std::strcspn(text, "\n")).c_str() : "?");
}

Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Claims(const Bytes& good, const char* regressions) {
  const auto start = Clock::now();
  constexpr int kReads = 1000;
  for (int i = 0; i < kReads; ++i) (void)core::LargestClaimedPicture(good);
  const double readUs = Milliseconds(Clock::now() - start) * 1000 / kReads;
  const double decodeMs = BestMs(3, [&] { return core::PrepareDecoded(good, core::PhotoRequest{kScreen}); });
  std::printf("claims:  the box reader on a 12 MP HEIC grid %.1f us, its decode %.0f ms (%.5f of it)\n", readUs,
              decodeMs, readUs / 1000 / decodeMs);
  for (const char* name : {"tiny-file-vast-grid", "broken-item-table"}) {
    Bytes file = ReadFile((std::string(regressions) + "/" + name).c_str());
    if (file.empty()) continue;
    file.erase(file.begin());  // the fuzz target's first byte picks the screen
    posix::DecoderProcess decoder;
    const auto at = Clock::now();
    const core::PreparedPhoto photo = decoder.Prepare(file, core::PhotoRequest{kScreen}, nullptr);
    std::printf("claims:  %-22s with the box reader, in the decoder: %s in %.1f ms, the decoder %s\n", name,
                photo.status == core::PhotoStatus::Ready ? "shown" : "passed over", Milliseconds(Clock::now() - at),
                decoder.Process() > 0 ? "kept" : "died");
    LibheifAlone(name, std::string(regressions) + "/" + name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--libheif") return LibheifAloneHere(argv[2]);
  test::HeifImage tiny{64, 64, Samples(64, 64, 4)};
  Start(test::EncodeHeif({tiny}, {}));
  const Bytes rgba = Samples(4032, 3024, 4);
  Bytes rgb;
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i + 3]);
  const Bytes jpeg = resources::EncodeJpeg({4032, 3024, resources::SampleLayout::Rgb, rgb}, {90, false});
  test::HeifOptions fast;
  fast.fast = true;
  const Bytes heic = test::EncodeHeif({{4032, 3024, rgba}}, fast);
  const Bytes grid = test::HeicGridOfTiles({4032, 3024, rgba}, 512);
  posix::DecoderProcess decoder;
  Picture(decoder, "12 MP JPEG", jpeg);
  Picture(decoder, "12 MP HEIC", heic);
  Picture(decoder, "12 MP HEIC, 48 tiles", grid);
  Picture(decoder, "1920x1080 PNG", Png(1920, 1080));
  const Bytes small = test::EncodeHeif({tiny}, {});
  for (const test::HostileFile& file : test::HostileHeifFiles()) Hostile(file, small);
  Hostile({"chain-of-8000-grids", test::HeicGridChain(8000)}, small);
  Claims(grid, DALVANE_HEIF_REGRESSIONS);
  return 0;
}
