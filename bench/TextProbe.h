// One process's cost of the show's text with one renderer: what its
// libraries add to the start, and the time and resident memory of its first
// measure and its first draw. text_bench runs each probe many times and
// compares them.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace dalvane::bench {

// The lines a show's first notice and first caption bring.
inline constexpr const char* kProbeNotice = "File    /usr/share/dalvane/pictures/dalvane07.jpg    cannot be found.";
inline constexpr const char* kProbeCaption = "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xA1\x9C "
                                             "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89.jpg";  // 日本の桜 さくら.jpg

// "VmRSS" (all resident pages) or "RssAnon" (the process's own, not the
// libraries' and fonts' shared file pages), in kilobytes.
inline long ResidentKilobytes(const char* field = "VmRSS") {
  const std::string key = std::string(field) + ":";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

// With "--exit", ends at once: the run then costs what starting the program
// with the renderer's libraries costs. Otherwise prints
// "rss_kb=N anon_kb=N measure_us=N measure_rss_kb=N draw_us=N draw_rss_kb=N
// draw_anon_kb=N warm_us=N": resident sizes at the start, the first measure
// of the notice, the first draw of the notice and the caption, and a second
// draw of both.
template <typename Renderer>
int RunTextProbe(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--exit") == 0) return 0;
  using Clock = std::chrono::steady_clock;
  const auto micros = [](Clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - from).count();
  };
  const long startRss = ResidentKilobytes();
  const long startAnon = ResidentKilobytes("RssAnon");
  Renderer renderer;
  auto mark = Clock::now();
  int ink = renderer.Measure(kProbeNotice);
  const long measure = micros(mark);
  const long measureRss = ResidentKilobytes();
  mark = Clock::now();
  ink += renderer.Draw(kProbeNotice) + renderer.Draw(kProbeCaption);
  const long draw = micros(mark);
  const long drawRss = ResidentKilobytes();
  const long drawAnon = ResidentKilobytes("RssAnon");
  mark = Clock::now();
  ink += renderer.Draw(kProbeNotice) + renderer.Draw(kProbeCaption);
  const long warm = micros(mark);
  std::printf("rss_kb=%ld anon_kb=%ld measure_us=%ld measure_rss_kb=%ld draw_us=%ld draw_rss_kb=%ld draw_anon_kb=%ld "
              "warm_us=%ld ink=%d\n",
              startRss, startAnon, measure, measureRss, draw, drawRss, drawAnon, warm, ink);
  return 0;
}

}  // namespace dalvane::bench
