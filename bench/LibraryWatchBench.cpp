// The photo library while its source changes by the hundred thousand, each
// figure a ratio against a baseline of the same run:
//   moved out: 200,000 pictures moved out of the library one by one (as a
//              folder watch tells of them), and a folder of 200,000 moved
//              out at once: the time it takes against the time to list them
//              (linear: the same share at 100,000 and 200,000), and the
//              longest wait of the GUI thread's TakeNext meanwhile against
//              its longest wait while nothing changes;
//   added:     200,000 pictures copied in, the same figures.
// Usage: library_watch_bench. Not a test.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "saver/core/library/LibraryFeed.h"
#include "saver/core/library/PhotoSource.h"

using namespace dalvane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr fx::Size kArea{64, 48};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Key(int i) { return "old/" + std::to_string(i / 1000) + "/IMG_" + std::to_string(i) + ".jpg"; }

// A source in memory: lists `count` pictures, then, when told, runs the change.
class ScriptedSource final : public core::PhotoSource {
 public:
  explicit ScriptedSource(int count) : m_count(count) {}
  void List(core::PhotoChanges& changes, const std::atomic<bool>&) override {
    std::vector<std::string> batch;
    for (int i = 0; i < m_count; ++i) {
      batch.push_back(Key(i));
      if (batch.size() == 512) changes.Found(batch, false);
    }
    changes.Found(batch, false);
  }
  void Follow(core::PhotoChanges& changes, const std::atomic<bool>& stop) override {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_change || stop || m_interrupted; });
    if (!m_change) return;
    const auto start = Clock::now();
    m_change(changes);
    m_took = Clock::now() - start;
    m_change = nullptr;
    m_done = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return stop || m_interrupted; });
  }
  void Interrupt() override {
    const std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
  }
  core::PhotoBytes Read(std::string_view) override { return {core::PhotoBytes::Status::Read, {1}}; }
  std::optional<core::CivilTime> Modified(std::string_view) override { return std::nullopt; }

  // Runs the change on the scanner thread; returns how long it took.
  Clock::duration Run(std::function<void(core::PhotoChanges&)> change) {
    std::unique_lock lock(m_mutex);
    m_change = std::move(change);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_done; });
    return m_took;
  }

 private:
  const int m_count;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void(core::PhotoChanges&)> m_change;
  bool m_done = false, m_interrupted = false;
  Clock::duration m_took{};
};

struct Figures {
  double changeMs = 0;     // the change applied
  double longestTakeMs = 0;
};

// A show of `count` pictures whose GUI thread takes frames as fast as it
// can while `change` runs; the longest take.
Figures Measure(int count, const std::function<void(core::PhotoChanges&)>& change) {
  auto source = std::make_shared<ScriptedSource>(count);
  core::LibraryServices services;
  services.source = source;
  services.seed = 3;
  services.prepare = [](std::string_view, const core::PhotoRequest& request, const std::atomic<bool>*) {
    return core::PreparedPhoto{core::PhotoStatus::Ready, core::Image(request.area.width, request.area.height), {},
                               request.area};
  };
  core::LibraryFeed feed(core::LibrarySettings{"/bench", true, core::FitMode::Fit, core::CaptionMode::None},
                         std::move(services));
  feed.Prepare(kArea);
  feed.WaitUntilReady(kArea, std::chrono::seconds(30));
  // Until the whole list is in: a take during the listing is not this figure.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::atomic<bool> done{false};
  double longest = 0;
  std::thread gui([&] {
    while (!done) {
      const auto start = Clock::now();
      (void)feed.TakeNext(kArea);
      longest = std::max(longest, Milliseconds(Clock::now() - start));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  Figures figures;
  figures.changeMs = change ? Milliseconds(source->Run(change)) : 0;
  if (!change) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  done = true;
  gui.join();
  figures.longestTakeMs = longest;
  return figures;
}

void Report(const char* what, const std::function<std::function<void(core::PhotoChanges&)>(int)>& make) {
  const Figures quiet = Measure(200'000, nullptr);
  const Figures half = Measure(100'000, make(100'000));
  const Figures whole = Measure(200'000, make(200'000));
  std::printf("%s: 100,000 in %.1f ms, 200,000 in %.1f ms (ratio %.2f; linear 2.0); TakeNext waited at most %.2f ms "
              "meanwhile, %.2f ms with nothing changing (ratio %.1f)\n",
              what, half.changeMs, whole.changeMs, whole.changeMs / half.changeMs, whole.longestTakeMs,
              quiet.longestTakeMs, whole.longestTakeMs / quiet.longestTakeMs);
}

}  // namespace

int main() {
  Report("moved out one by one", [](int count) {
    return [count](core::PhotoChanges& changes) {
      for (int i = 0; i < count; ++i) changes.Removed(Key(i));
    };
  });
  Report("a folder moved out  ", [](int) { return [](core::PhotoChanges& changes) { changes.Removed("old"); }; });
  Report("copied in           ", [](int count) {
    return [count](core::PhotoChanges& changes) {
      std::vector<std::string> keys;
      for (int i = 0; i < count; ++i) keys.push_back("new/IMG_" + std::to_string(i) + ".jpg");
      changes.Found(keys, true);
    };
  });
  Report("renamed folder      ", [](int) { return [](core::PhotoChanges& changes) { changes.Renamed("old", "older", true); }; });
  return 0;
}
