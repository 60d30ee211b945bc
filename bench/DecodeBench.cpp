// One tick's picture work (load + decode + stretch into the frame) against
// libjpeg-turbo's own plain decode of the same bytes, measured in the same
// run; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "resources/Resources.h"
#include "common/ReadFile.h"
#include "saver/core/pictures/LoadPicture.h"
#include "saver/core/pictures/Stretch.h"

namespace {

using namespace dalvane;

std::filesystem::path PicturePath() {
  return std::filesystem::path(resources::BuildPicturesFolder()) / "dalvane01.jpg";
}

// The baseline: libjpeg's documented decode loop into 24-bit RGB, from memory.
void PlainDecode(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& rgb) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  const std::size_t stride = std::size_t{info.output_width} * 3;
  rgb.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

void BM_PlainLibjpegDecode(benchmark::State& state) {
  const auto bytes = common::ReadWholeFile(PicturePath(), {0, core::kMaxPictureBytes});
  if (!bytes) {
    state.SkipWithError("no picture; build the resources first");
    return;
  }
  std::vector<std::uint8_t> rgb;
  for (auto _ : state) {
    PlainDecode(bytes.bytes, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_PlainLibjpegDecode)->Unit(benchmark::kMillisecond);

void BM_TickPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  core::Image frame(width, height);
  const fx::Rect rect = core::PictureRect(width, height);
  for (auto _ : state) {
    const core::PictureLoad load = core::LoadPicture(PicturePath(), {rect.Width(), rect.Height()});
    if (load.status != core::PictureStatus::Loaded) {
      state.SkipWithError("picture did not load");
      return;
    }
    core::ComposeFrame(frame, load.image);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_TickPicture)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // CPU time, and the best of the repetitions: the machine is shared, and
      // waiting for it or being disturbed by it is not our cost.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto [entry, added] = m_times.emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
      if (!added) entry->second = std::min(entry->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto base = m_times.find("BM_PlainLibjpegDecode");
    if (base == m_times.end()) return;
    const struct {
      const char* name;
      double goal;
    } ticks[] = {{"BM_TickPicture/1024/768", 1.5}, {"BM_TickPicture/1920/1080", 2.5}};
    for (const auto& tick : ticks) {
      const auto found = m_times.find(tick.name);
      if (found == m_times.end()) continue;
      const double ratio = found->second / base->second;
      std::printf("CPU time ratio %-26s %.2f (goal <= %.1f) %s\n", tick.name, ratio, tick.goal,
                  ratio <= tick.goal ? "met" : "MISSED");
    }
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
