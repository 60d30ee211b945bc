// What the show probes share, whatever screen they read: the command line,
// starting the program in a group of its own, watching the screen for the
// first picture, and its processor time and peak memory at the end.
//
// The screen is read every --interval ms (2) for --window ms (4000) after the
// start, in the centre quarter, where every program puts its picture. The
// picture is what stands there in the last fifth of the window; it has
// arrived once the screen differs from what it started as by 90% as much as
// the picture does, summed over the sampled pixels, so a fade counts near its
// end and a picture that pans or zooms still counts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dalvane::bench {

struct ProbeOptions {
  int windowMs = 4000;
  double seconds = 0;
  int intervalMs = 2;
  std::vector<char*> command;  // ends with nullptr
};

std::optional<ProbeOptions> ParseProbeOptions(int argc, char** argv);

// r, g, b of every sampled pixel of the centre quarter.
using Samples = std::vector<std::uint8_t>;
// Every 8th pixel in each direction.
inline constexpr int kSampleStep = 8;

// Runs the program and prints the one line of results:
// first_picture_ms=N cpu_s=X peak_rss_mb=Y exit=E. `grab` reads the screen.
// The exit status of the probe itself.
int RunProbe(const char* name, const ProbeOptions& options, const std::function<Samples()>& grab);

}  // namespace dalvane::bench
