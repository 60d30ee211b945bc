// The cost of the Linux screens' text, each figure as a ratio against a
// baseline run in the same rounds (the machine is shared, so only ratios
// travel):
//   start:   a start and exit of a program that links the renderer, against
//            one that links no text library;
//   measure: the first measure of a notice line in a fresh process (font
//            configuration, font map, first font), and
//   draw:    the first draw of the notice and a Japanese caption after it,
//            against the second probe named (another renderer to weigh);
//   warm:    both drawn again, once everything is loaded;
//   memory:  resident kilobytes the text adds to the process (after the
//            draws, less at the start), all pages and the process's own
//            (anonymous: not the libraries' and fonts' shared file pages),
//            and the start's own resident size.
// Usage: text_bench [ROUNDS] [NAME=PROBE ...]  (default 31 rounds of the
// probes built beside it). Not a test.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Probe {
  std::string name;
  std::string path;
  std::vector<double> start, measure, draw, warm, rss, added, addedAnon;
};

// Runs the probe with its arguments; its standard output, or "" when it failed.
std::string Run(const std::string& path, bool exitAtOnce) {
  int ends[2];
  if (pipe(ends) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  std::string program = path, flag = "--exit";
  std::vector<char*> argv = {program.data()};
  if (exitAtOnce) argv.push_back(flag.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::string output;
  char buffer[512];
  for (ssize_t n; spawned == 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(ends[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return exitAtOnce ? "ok" : output;
}

std::map<std::string, double> Figures(const std::string& line) {
  std::map<std::string, double> figures;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    const auto equals = word.find('=');
    if (equals != std::string::npos) figures[word.substr(0, equals)] = std::atof(word.c_str() + equals + 1);
  }
  return figures;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double Ratio(double value, double baseline) { return baseline > 0 ? value / baseline : 0; }

}  // namespace

int main(int argc, char** argv) {
  int rounds = 31;
  std::vector<Probe> probes;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
      rounds = std::max(1, std::atoi(argv[i]));
    } else {
      probes.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}, {}, {}, {}, {}, {}, {}});
    }
  }
  if (probes.empty()) {
    probes = {{"none", DALVANE_PROBE_NONE, {}, {}, {}, {}, {}, {}, {}},
              {"pango", DALVANE_PROBE_PANGO, {}, {}, {}, {}, {}, {}, {}}};
  }
  for (int round = 0; round < rounds; ++round) {
    for (Probe& probe : probes) {
      const auto before = std::chrono::steady_clock::now();
      if (Run(probe.path, true).empty()) {
        std::fprintf(stderr, "%s: %s did not run\n", probe.name.c_str(), probe.path.c_str());
        return 1;
      }
      probe.start.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
      std::map<std::string, double> figures = Figures(Run(probe.path, false));
      probe.measure.push_back(figures["measure_us"] / 1000);
      probe.draw.push_back(figures["draw_us"] / 1000);
      probe.warm.push_back(figures["warm_us"] / 1000);
      probe.rss.push_back(figures["rss_kb"]);
      probe.added.push_back(figures["draw_rss_kb"] - figures["rss_kb"]);
      probe.addedAnon.push_back(figures["draw_anon_kb"] - figures["anon_kb"]);
    }
  }
  // The first probe is the start's baseline, the second the text's.
  const Probe& bare = probes.front();
  const Probe& baseline = probes.size() > 1 ? probes[1] : probes.front();
  std::printf("medians of %d rounds; ratios: start against %s, text against %s\n", rounds, bare.name.c_str(),
              baseline.name.c_str());
  std::printf("%-10s %9s %6s %10s %6s %9s %6s %9s %6s %10s %6s %9s %6s %9s\n", "probe", "start ms", "x", "measure ms",
              "x", "draw ms", "x", "warm ms", "x", "added KiB", "x", "anon KiB", "x", "start KiB");
  for (const Probe& probe : probes) {
    std::printf("%-10s %9.2f %6.2f %10.2f %6.2f %9.2f %6.2f %9.3f %6.2f %10.0f %6.2f %9.0f %6.2f %9.0f\n",
                probe.name.c_str(),
                Median(probe.start), Ratio(Median(probe.start), Median(bare.start)), Median(probe.measure),
                Ratio(Median(probe.measure), Median(baseline.measure)), Median(probe.draw),
                Ratio(Median(probe.draw), Median(baseline.draw)), Median(probe.warm),
                Ratio(Median(probe.warm), Median(baseline.warm)), Median(probe.added),
                Ratio(Median(probe.added), Median(baseline.added)), Median(probe.addedAnon),
                Ratio(Median(probe.addedAnon), Median(baseline.addedAnon)), Median(probe.rss));
  }
  return 0;
}
