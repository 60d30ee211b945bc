// Transition engine speed: a hurried transition of every pattern against a
// baseline that makes the same copies with plain row memcpy, in one run;
// then one paced transition at Speed 150 with real waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "effects/BlockCopier.h"
#include "testing/MemoryCanvas.h"
#include "testing/QuietEventQueue.h"
#include "testing/RecordingCanvas.h"
#include "effects/RunEffect.h"

namespace dalvane::fx {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::uint8_t kBlock = 8;
constexpr std::int16_t kSpeed150Delay = 30100 - 100 * 150;
constexpr std::uint64_t kSeed = 42;

// A queue with a key press always waiting, so the first block hurries.
class InputWaiting final : public EventQueue {
 public:
  std::optional<Message> Peek(std::uint32_t, std::uint32_t) override { return Message{msg::kKeyDown, 'A'}; }
  void ProcessMessages() override {}
  PaceClock& Clock() override { return m_clock; }
  bool InPasswordDialog() const override { return false; }

 private:
  JumpingClock m_clock;
};

// The steady clock, waited on for real as a front end would.
class SteadyClock final : public PaceClock {
 public:
  PaceTime Now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
  void WaitUntil(PaceTime due) override {
    ++waits;
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(due)));
  }
  long waits = 0;
};

// Nothing waiting; paced by the steady clock.
class RealWaitQueue final : public EventQueue {
 public:
  std::optional<Message> Peek(std::uint32_t, std::uint32_t) override { return std::nullopt; }
  void ProcessMessages() override {}
  PaceClock& Clock() override { return clock; }
  bool InPasswordDialog() const override { return false; }
  SteadyClock clock;
};

MemoryCanvas& Source() {
  static MemoryCanvas source = [] {
    MemoryCanvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) canvas.SetPixel(x, y, static_cast<std::uint32_t>(x * 7 + y * 13));
    }
    return canvas;
  }();
  return source;
}

std::vector<CopyCall> CopiesOf(int pattern) {
  const Rect clip{0, 0, kWidth, kHeight};
  const RecordingCanvas source(clip);
  RecordingCanvas target(clip);
  InputWaiting queue;
  SeededRandom random(kSeed);
  RunEffect(static_cast<std::uint8_t>(pattern), source, target, kBlock, 0, 0, 0, queue, random);
  return target.Copies();
}

// The baseline: the same rectangles, clipped to the picture, row by row.
// Band copies whose source row lies below the picture copy nothing, as in
// the engine's canvas.
void CopyPlain(std::uint32_t* dst, const std::uint32_t* src, const Rect& d, const Rect& s) {
  if (s.top >= kHeight) return;
  const Rect cut = Intersection(d, {0, 0, kWidth, kHeight});
  if (cut.Empty()) return;
  const auto bytes = static_cast<std::size_t>(cut.Width()) * sizeof(std::uint32_t);
  for (int y = cut.top; y < cut.bottom; ++y) {
    const int sy = s.top + (y - d.top) * s.Height() / d.Height();
    std::memcpy(dst + y * kWidth + cut.left, src + sy * kWidth + s.left + (cut.left - d.left), bytes);
  }
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Baseline and engine alternate within each iteration, each timed on this
// thread's CPU clock, so both see the same machine load and cache state.
void EngineAgainstBaseline(benchmark::State& state, int pattern) {
  const std::vector<CopyCall> copies = CopiesOf(pattern);
  MemoryCanvas target(kWidth, kHeight);
  InputWaiting queue;
  double baselineSeconds = 0;
  double engineSeconds = 0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    for (const CopyCall& copy : copies) CopyPlain(target.Row(0), Source().Row(0), copy.dst, copy.src);
    benchmark::ClobberMemory();
    const double middle = ThreadCpuSeconds();
    SeededRandom random(kSeed);
    RunEffect(static_cast<std::uint8_t>(pattern), Source(), target, kBlock, kSpeed150Delay, 0, 0, queue, random);
    benchmark::ClobberMemory();
    const double end = ThreadCpuSeconds();
    baselineSeconds += middle - start;
    engineSeconds += end - middle;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["copies"] = static_cast<double>(copies.size());
  state.counters["baseline_us"] = baselineSeconds / iterations * 1e6;
  state.counters["engine_us"] = engineSeconds / iterations * 1e6;
  state.counters["ratio"] = engineSeconds / baselineSeconds;
}

void PacedSpeed150(benchmark::State& state) {
  MemoryCanvas target(kWidth, kHeight);
  RealWaitQueue queue;
  for (auto _ : state) {
    SeededRandom random(kSeed);
    RunEffect(1, Source(), target, kBlock, kSpeed150Delay, 0, 0, queue, random);
  }
  const auto blocks = static_cast<std::int64_t>(CopiesOf(1).size());
  state.counters["nominal_ms"] = std::chrono::duration<double, std::milli>(
      NominalDuration(blocks * (kSpeed150Delay + 1))).count();
  state.counters["waits"] = benchmark::Counter(static_cast<double>(queue.clock.waits), benchmark::Counter::kAvgIterations);
}

// Keeps each pattern's ratio so the table can be printed after the run.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto ratio = run.counters.find("ratio");
      if (ratio != run.counters.end()) m_ratios[run.run_name.function_name] = ratio->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\npattern  engine/baseline (hurried, %dx%d, B=%d, thread CPU time)\n", kWidth, kHeight, kBlock);
    double worst = 0;
    for (int pattern = 1; pattern <= 36; ++pattern) {
      const auto found = m_ratios.find("Pattern/" + std::to_string(pattern));
      if (found == m_ratios.end()) continue;
      worst = std::max(worst, found->second);
      std::printf("%7d  %.3f\n", pattern, found->second);
    }
    if (worst > 0) std::printf("worst    %.3f\n", worst);
  }

 private:
  std::map<std::string, double> m_ratios;
};

}  // namespace
}  // namespace dalvane::fx

int main(int argc, char** argv) {
  using namespace dalvane::fx;
  for (int pattern = 1; pattern <= 36; ++pattern) {
    benchmark::RegisterBenchmark(("Pattern/" + std::to_string(pattern)).c_str(), EngineAgainstBaseline, pattern)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.3);
  }
  benchmark::RegisterBenchmark("Paced/Speed150", PacedSpeed150)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
