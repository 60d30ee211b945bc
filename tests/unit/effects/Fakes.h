// Fakes shared by the engine tests: a scripted queue with a fake clock, a
// visit recorder and a random source that replays fixed draws.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "effects/BlockVisitor.h"
#include "effects/EventQueue.h"
#include "effects/Patterns.h"
#include "effects/Random.h"

namespace dalvane::fx::test {

// A clock that moves only while it is waited on. By default a wait lasts
// until the time asked for; `waitEnd` gives another platform's behaviour,
// such as a coarse timer whose every sleep lasts a whole tick. A message
// that arrives during a wait ends it then, as a platform's wait ends when
// the thread's queue gets something.
class FakeClock final : public PaceClock {
 public:
  using WaitEnd = std::function<PaceTime(PaceTime now, PaceTime due)>;
  // A message due at `at`; none while `arrive` is empty.
  struct Arrival {
    PaceTime at{};
    std::function<void()> arrive;
  };
  PaceTime now{};
  WaitEnd waitEnd;
  Arrival arrival;
  int waits = 0;
  int pacingStarts = 0;
  int pacingDepth = 0;
  std::function<void()> onWait;  // runs after each wait, at the new time

  PaceTime Now() const override { return now; }
  void WaitUntil(PaceTime due) override {
    ++waits;
    const PaceTime end = waitEnd ? waitEnd(now, due) : std::max(now, due);
    if (arrival.arrive && arrival.at <= end) {
      now = std::max(now, arrival.at);
      std::exchange(arrival.arrive, nullptr)();
      return;
    }
    now = end;
    if (onWait) onWait();
  }
  void PacingStarts() override {
    ++pacingStarts;
    ++pacingDepth;
  }
  void PacingEnds() override { --pacingDepth; }
};

class ScriptedQueue final : public EventQueue {
 public:
  std::vector<Message> waiting;
  std::vector<Message> handled;
  bool passwordDialog = false;
  int peeks = 0;
  int processCalls = 0;
  FakeClock clock;
  std::function<void()> onProcess;  // runs inside ProcessMessages, before the queue is emptied

  std::optional<Message> Peek(std::uint32_t first, std::uint32_t last) override {
    ++peeks;
    for (const Message& m : waiting) {
      if (m.number >= first && m.number <= last) return m;
    }
    return std::nullopt;
  }
  void ProcessMessages() override {
    ++processCalls;
    if (onProcess) std::exchange(onProcess, nullptr)();
    handled.insert(handled.end(), waiting.begin(), waiting.end());
    waiting.clear();
  }
  PaceClock& Clock() override { return clock; }
  bool InPasswordDialog() const override { return passwordDialog; }
};

// Answers every draw with the given function of n.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::function<std::uint32_t(std::uint32_t n)> draw) : m_draw(std::move(draw)) {}
  std::uint32_t Below(std::uint32_t n) override { return m_draw(n); }

 private:
  std::function<std::uint32_t(std::uint32_t)> m_draw;
};

struct Visit {
  int c;
  int r;
  friend bool operator==(const Visit&, const Visit&) = default;
};

// Runs a pattern on a bare grid and keeps every block it copies, in order.
class VisitRecorder final : public PatternSink {
 public:
  explicit VisitRecorder(Random& random) : m_random(random) {}
  std::vector<Visit> visits;
  int bandSteps = 0;
  std::vector<std::pair<Rect, Rect>> bandCopies;

  void CopyBlock(int c, int r) override { visits.push_back(Visit{c, r}); }
  Rect BandRect(int n) override {
    ++bandSteps;
    return m_grid.BandRect(n);
  }
  void CopyBand(const Rect& dst, const Rect& src) override { bandCopies.emplace_back(dst, src); }
  std::uint32_t RandomBelow(std::uint32_t n) override { return m_random.Below(n); }

  void Run(int pattern, const Grid& grid) {
    m_grid = grid;
    Patterns()[static_cast<std::size_t>(pattern)].run(grid, BlockVisitor(m_grid, *this));
  }

 private:
  Random& m_random;
  Grid m_grid;
};

inline Grid GridOf(int cols, int rows) { return Grid{1, cols, rows, cols, rows}; }

inline std::vector<Visit> VisitsOf(int pattern, int cols, int rows, std::uint64_t seed = 7) {
  SeededRandom random(seed);
  VisitRecorder recorder(random);
  recorder.Run(pattern, GridOf(cols, rows));
  return recorder.visits;
}

// "c,r c,r ..." as written in hand-worked orders.
inline std::vector<Visit> ParseOrder(const std::string& text) {
  std::vector<Visit> order;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    const auto comma = pair.find(',');
    order.push_back(Visit{std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1))});
  }
  return order;
}

// How many times each block (c, r) was copied, indexed [r - 1][c - 1].
inline std::vector<std::vector<int>> CopyCounts(const std::vector<Visit>& visits, int cols, int rows) {
  std::vector<std::vector<int>> counts(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols)));
  for (const Visit& v : visits) ++counts[static_cast<std::size_t>(v.r - 1)][static_cast<std::size_t>(v.c - 1)];
  return counts;
}

}  // namespace dalvane::fx::test
