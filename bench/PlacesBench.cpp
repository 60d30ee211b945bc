// The place lookup's figures, each against a baseline measured in the same
// run (the machine is shared, so only ratios travel):
//   lookup: naming a photo's position (nearest place, then the weighed
//           choice within 50 km) and the nearest place alone, against a
//           plain search of every place for the nearest;
//   load:   the Linux load (GeoNames' three files read and made into the
//           index) and the Windows load (the build's index file read back),
//           against reading the three files' bytes and nothing more;
//   size:   the index in memory and in its file, against the GeoNames files
//           it is made of and against the 4 MB it must stay well under.
// Positions are those of real places moved by up to 30 km, and points at
// random over the earth, taken in turn. Usage: places_bench (Debian's
// libtimezonemap-data must be installed). Not a test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/ReadFile.h"
#include "saver/core/places/GeoNames.h"
#include "saver/core/places/PlaceName.h"

namespace {

using namespace dalvane;
namespace fs = std::filesystem;

const fs::path kFolder = DALVANE_GEONAMES_DIR;
constexpr std::size_t kProbes = 4096;

const core::PlaceIndex& Index() {
  static const core::PlaceIndex index = core::ReadGeoNamesFolder(kFolder).value_or(core::PlaceIndex::Build({}));
  return index;
}

std::vector<core::GeoPosition> Probes() {
  std::ifstream cities(kFolder / core::kGeoNamesCities), regions(kFolder / core::kGeoNamesRegions),
      countries(kFolder / core::kGeoNamesCountries);
  const core::PlaceTables tables = core::ReadGeoNames(cities, regions, countries);
  std::mt19937 random(1);
  std::uniform_real_distribution<double> unit(-1, 1), longitude(-180, 180), shift(-0.27, 0.27);
  std::vector<core::GeoPosition> probes;
  for (std::size_t i = 0; i < kProbes && !tables.places.empty(); ++i) {
    if (i % 4 == 3) {
      probes.push_back({std::asin(unit(random)) * 180 / std::numbers::pi, longitude(random)});
    } else {
      const core::GeoPosition at = tables.places[random() % tables.places.size()].position;
      probes.push_back({std::clamp(at.latitude + shift(random), -90.0, 90.0),
                        std::remainder(at.longitude + shift(random), 360.0)});
    }
  }
  return probes;
}

const std::vector<core::GeoPosition>& TheProbes() {
  static const std::vector<core::GeoPosition> probes = Probes();
  return probes;
}

// The baseline: every place's point, searched in full.
struct Point {
  double x, y, z;
};

Point UnitVector(core::GeoPosition at) {
  const double latitude = at.latitude * std::numbers::pi / 180, longitude = at.longitude * std::numbers::pi / 180;
  return {std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude), std::sin(latitude)};
}

void BM_PlainSearchOfEveryPlace(benchmark::State& state) {
  std::ifstream cities(kFolder / core::kGeoNamesCities), regions(kFolder / core::kGeoNamesRegions),
      countries(kFolder / core::kGeoNamesCountries);
  std::vector<Point> points;
  for (const auto& place : core::ReadGeoNames(cities, regions, countries).places) points.push_back(UnitVector(place.position));
  if (points.empty()) return state.SkipWithError("no GeoNames files: install libtimezonemap-data");
  std::size_t i = 0;
  for (auto _ : state) {
    const Point probe = UnitVector(TheProbes()[i++ % kProbes]);
    double best = 5;
    std::size_t nearest = 0;
    for (std::size_t p = 0; p < points.size(); ++p) {
      const double dx = points[p].x - probe.x, dy = points[p].y - probe.y, dz = points[p].z - probe.z;
      const double squared = dx * dx + dy * dy + dz * dz;
      if (squared < best) {
        best = squared;
        nearest = p;
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
}
BENCHMARK(BM_PlainSearchOfEveryPlace)->Unit(benchmark::kMicrosecond);

void BM_Nearest(benchmark::State& state) {
  const core::PlaceIndex& index = Index();
  if (index.Count() == 0) return state.SkipWithError("no GeoNames files: install libtimezonemap-data");
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(index.Nearest(TheProbes()[i++ % kProbes]));
}
BENCHMARK(BM_Nearest)->Unit(benchmark::kMicrosecond);

void BM_NamePlace(benchmark::State& state) {
  const core::PlaceIndex& index = Index();
  if (index.Count() == 0) return state.SkipWithError("no GeoNames files: install libtimezonemap-data");
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(core::NamePlace(index, TheProbes()[i++ % kProbes]));
}
BENCHMARK(BM_NamePlace)->Unit(benchmark::kMicrosecond);

// The baseline of the loads: the three files' bytes, read whole.
void BM_ReadTheFilesBytes(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* name : {core::kGeoNamesCities, core::kGeoNamesRegions, core::kGeoNamesCountries}) {
      benchmark::DoNotOptimize(common::ReadWholeFile(kFolder / name).bytes.size());
    }
  }
}
BENCHMARK(BM_ReadTheFilesBytes)->Unit(benchmark::kMillisecond);

void BM_LoadFromGeoNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(core::ReadGeoNamesFolder(kFolder));
}
BENCHMARK(BM_LoadFromGeoNames)->Unit(benchmark::kMillisecond);

void BM_LoadTheIndexFile(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / "dalvane-places-bench.idx";
  {
    const std::vector<std::uint8_t> bytes = Index().Serialize();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  for (auto _ : state) {
    const common::FileBytes read = common::ReadWholeFile(file);
    benchmark::DoNotOptimize(core::PlaceIndex::Load(read.bytes));
  }
  fs::remove(file);
}
BENCHMARK(BM_LoadTheIndexFile)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // CPU time, the best of the repetitions: the machine is shared.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto [entry, added] = m_times.emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
      if (!added) entry->second = std::min(entry->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const auto ratio = [&](const char* name, const char* base) {
      const auto a = m_times.find(name), b = m_times.find(base);
      if (a == m_times.end() || b == m_times.end()) return;
      std::printf("%-22s / %-28s %8.4f\n", name, base, a->second / b->second);
    };
    ratio("BM_NamePlace", "BM_PlainSearchOfEveryPlace");
    ratio("BM_Nearest", "BM_PlainSearchOfEveryPlace");
    ratio("BM_LoadFromGeoNames", "BM_ReadTheFilesBytes");
    ratio("BM_LoadTheIndexFile", "BM_ReadTheFilesBytes");
    std::uintmax_t sources = 0;
    for (const char* name : {core::kGeoNamesCities, core::kGeoNamesRegions, core::kGeoNamesCountries}) {
      std::error_code error;
      sources += fs::file_size(kFolder / name, error);
    }
    const double memory = static_cast<double>(Index().MemoryBytes());
    const double file = static_cast<double>(Index().Serialize().size());
    std::printf("places %zu; index in memory %.0f bytes, in its file %.0f bytes, GeoNames files %ju bytes\n",
                Index().Count(), memory, file, sources);
    std::printf("memory / GeoNames files %.3f, memory / 4 MB %.3f, file / GeoNames files %.3f\n",
                memory / static_cast<double>(sources), memory / (4.0 * 1024 * 1024),
                file / static_cast<double>(sources));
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
