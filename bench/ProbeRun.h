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
//
// A compositor shows a client's picture only at its next frame. Where the
// screen reader tells when the frame it read was shown, the first picture is
// taken half-way between that frame and the one read before it: the client
// finished its picture somewhere between the two, at no particular phase of
// the refresh, so this takes the compositor's share out on average. The
// frame's own time is given too.
//
// Memory is the peak of the resident sizes of the program and every process
// descended from it (a picture loader run as a child counts), read every
// 10 ms, and never less than the program's own high-water mark.
//
// With --server-pid, the processor time of the display server (the X server,
// the compositor) from the end of the window to the end of the run is given
// as well: what the program makes the server do, without the probe's reads.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dalvane::bench {

struct ProbeOptions {
  int windowMs = 4000;
  double seconds = 0;
  int intervalMs = 2;
  pid_t serverPid = 0;         // 0: no server's time
  std::vector<char*> command;  // ends with nullptr
};

std::optional<ProbeOptions> ParseProbeOptions(int argc, char** argv);

// r, g, b of every sampled pixel of the centre quarter.
using Samples = std::vector<std::uint8_t>;
// Every 8th pixel in each direction.
inline constexpr int kSampleStep = 8;

// One read of the screen; shownAt, where the reader knows it, is when the
// frame it read was shown (on the steady clock).
struct Sight {
  Samples samples;
  std::optional<std::chrono::steady_clock::time_point> shownAt;
};

// Runs the program and prints the one line of results:
// first_picture_ms=N first_frame_ms=N cpu_s=X peak_rss_mb=Y own_peak_mb=Y
// server_cpu_s=X server_s=S exit=E (first_frame_ms is the first picture's
// frame where the reader knows it, else the same; server_s is how long the
// server's time was taken over, 0 without --server-pid). `grab` reads the
// screen. The exit status of the probe itself.
int RunProbe(const char* name, const ProbeOptions& options, const std::function<Sight()>& grab);

}  // namespace dalvane::bench
